/*
 * Runs one scenario for Signal::disconnect_all over several connection orders of receivers A and
 * B. A is dropped either before any emission or by a handler during one, and a second emission and
 * the connection count show what is left.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine {
namespace {

struct Named : Object {
  explicit Named(std::string n) : name(std::move(n)) {}
  std::string name;
};

struct DisconnectAllCase {
  const char* label;
  std::vector<char> receivers;  // 'A' or 'B', in connection order
  bool during_emission;
  std::vector<std::string> first_emission;  // what the emission that drops A calls
  std::vector<std::string> after;           // what the next emission calls
};
// Makes the test framework print the label instead of the raw bytes of the struct.
void PrintTo(const DisconnectAllCase& c, std::ostream* os) {
  *os << c.label;
}

class DisconnectAllTest : public ::testing::TestWithParam<DisconnectAllCase> {};

TEST_P(DisconnectAllTest, DropsEveryConnectionOfTheReceiverAndNoOther) {
  const auto& c = GetParam();
  Named a("A"), b("B");
  Signal<> s;
  std::vector<std::string> calls;
  // Connected first, so it runs ahead of the receivers and A is gone before its turn: "AThenB"
  // then calls only B.
  if (c.during_emission) s.connect([&] { s.disconnect_all(&a); });
  for (char r : c.receivers) {
    Named* who = r == 'A' ? &a : &b;
    // who is captured by value because it ends with each loop pass.
    s.connect(who, [&calls, who] { calls.push_back(who->name); });
  }
  if (c.during_emission) {
    s.emit();
  } else {
    s.disconnect_all(&a);
  }
  EXPECT_EQ(calls, c.first_emission);
  calls.clear();
  s.emit();
  EXPECT_EQ(calls, c.after);
  int b_count = 0;
  for (char r : c.receivers) b_count += r == 'B';
  // The dropping handler has no receiver and stays connected: BThenAInEmission leaves 1 + 1 = 2.
  EXPECT_EQ(s.connection_count(), b_count + (c.during_emission ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Connections, DisconnectAllTest,
    ::testing::Values(DisconnectAllCase{"AOnly", {'A'}, false, {}, {}},
                      DisconnectAllCase{"ATwice", {'A', 'A'}, false, {}, {}},
                      DisconnectAllCase{"AThenB", {'A', 'B'}, false, {}, {"B"}},
                      DisconnectAllCase{"BThenAThenB", {'B', 'A', 'B'}, false, {}, {"B", "B"}},
                      DisconnectAllCase{"AOnlyInEmission", {'A'}, true, {}, {}},
                      DisconnectAllCase{"ATwiceInEmission", {'A', 'A'}, true, {}, {}},
                      DisconnectAllCase{"AThenBInEmission", {'A', 'B'}, true, {"B"}, {"B"}},
                      DisconnectAllCase{"BThenAInEmission", {'B', 'A'}, true, {"B"}, {"B"}}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine

/*
 * Exercises connecting, emitting and disconnecting on Signal, above all what a handler may do
 * while an emission runs: drop or add connections, emit again, or destroy the signal. A connect
 * call returns a nonzero id, or 0 if it is refused.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Receiver : Object {
  std::vector<int> got;
  void on(int v) { got.push_back(v); }
  // Negates the value so that got shows which method was called.
  void other(int v) { got.push_back(-v); }
};

TEST(SignalTest, DuplicateMethodConnectIsRefusedAndOthersAreNot) {
  Signal<int> s;
  Receiver r;
  EXPECT_NE(s.connect(&r, &Receiver::on), 0u);
  EXPECT_EQ(s.connect(&r, &Receiver::on), 0u);
  EXPECT_NE(s.connect(&r, &Receiver::other), 0u);
  EXPECT_TRUE(s.is_connected(&r, &Receiver::on));
  s.emit(3);
  EXPECT_EQ(r.got, (std::vector<int>{3, -3}));
  EXPECT_TRUE(s.disconnect(&r, &Receiver::on));
  EXPECT_FALSE(s.is_connected(&r, &Receiver::on));
  s.emit(4);
  EXPECT_EQ(r.got, (std::vector<int>{3, -3, -4}));
}

TEST(SignalTest, OneShotAndFreedReceivers) {
  Signal<int> s;
  int calls = 0;
  s.connect_one_shot([&](int) { ++calls; });
  auto r = std::make_unique<Receiver>();
  s.connect(r.get(), &Receiver::on);
  s.emit(1);
  s.emit(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(r->got, (std::vector<int>{1, 2}));
  r.reset();
  s.emit(3);  // the freed receiver's connection is dropped, not called
  // Zero because the one-shot connection left after the first emission and the freed receiver's
  // during the third.
  EXPECT_EQ(s.connection_count(), 0);
}

TEST(SignalTest, ConnectAndDisconnectDuringEmission) {
  Signal<> s;
  std::vector<std::string> log;
  // Captured by reference, as the id is known only after the first handler is connected.
  uint64_t b = 0;
  s.connect([&] {
    log.push_back("a");
    s.disconnect(b);                            // b is skipped in this emission
    s.connect([&] { log.push_back("late"); });  // waits for the next emission
  });
  b = s.connect([&] { log.push_back("b"); });
  s.connect([&] { log.push_back("c"); });
  s.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(SignalTest, ReentrantEmission) {
  Signal<int> s;
  std::vector<int> seen;
  s.connect([&](int v) {
    seen.push_back(v);
    // Each nested emission finishes before the outer one returns; 0 emits nothing and ends the
    // chain, giving 3, 2, 1, 0.
    if (v > 0) s.emit(v - 1);
  });
  s.emit(3);
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
}

TEST(SignalTest, SignalDestroyedByItsOwnHandler) {
  auto owner = std::make_unique<Signal<>>();
  int after = 0;
  owner->connect([&] { owner.reset(); });
  owner->connect([&] { ++after; });
  owner->emit();  // must not touch freed memory (ASan) and stops calling
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace engine

// The Switch counter: adding one across groups, its text, its careful reading from the record,
// and the freebie draw.
#include "game/g_switch/switch_counter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/util/random.h"

namespace app::switch_toy {
namespace {

engine::Array list(std::initializer_list<engine::Variant> items) {
  engine::Array out;
  for (const engine::Variant& v : items) out.push_back(v);
  return out;
}

TEST(SwitchCounterTest, AddingOneRollsFullGroupsOverAndGrowsWithoutLimit) {
  struct Case {
    Counter before, after;
    const char* shown;
  };
  for (const Case& c : {Case{{0}, {1}, "1"}, Case{{998}, {999}, "999"},
                        Case{{999}, {0, 1}, "1 000"}, Case{{999, 999}, {0, 0, 1}, "1 000 000"},
                        Case{{999, 4}, {0, 5}, "5 000"}, Case{{4, 999}, {5, 999}, "999 005"},
                        Case{{999, 999, 999, 999}, {0, 0, 0, 0, 1}, "1 000 000 000 000"}}) {
    Counter counter = c.before;
    add_one(counter);
    EXPECT_EQ(counter, c.after);
    EXPECT_EQ(text(counter), c.shown);
  }
  EXPECT_EQ(text({}), "0");
  EXPECT_EQ(text({5, 3}), "3 005");
  EXPECT_EQ(text({567, 234, 1}), "1 234 567");
  EXPECT_EQ(text({0, 40}), "40 000");
}

TEST(SwitchCounterTest, TheRecordIsReadWithCare) {
  struct Case {
    engine::Variant stored;
    Counter read;
    bool damaged;
  };
  const Case cases[] = {
      {list({5, 3}), {5, 3}, false},
      {list({0}), {0}, false},
      {list({5.0, 3.0}), {5, 3}, false},  // JSON may give whole numbers back as reals
      {list({"x", 3}), {0, 3}, true},
      {list({1500, -4}), {999}, true},  // clamped to 999 and 0, then the top zero dropped
      {list({5, 0, 0}), {5}, true},
      {list({0, 0}), {0}, true},
      {list({5, 7.5}), {5, 7}, true},
      {list({}), {0}, true},
      {engine::Variant(), {0}, true},
      {engine::Variant("12"), {0}, true},
  };
  for (const Case& c : cases) {
    bool damaged = !c.damaged;
    EXPECT_EQ(read(c.stored, &damaged), c.read) << c.stored.to_string();
    EXPECT_EQ(damaged, c.damaged) << c.stored.to_string();
  }
  // What is read adds up normally.
  Counter counter = read(list({999, "?", 0}));
  add_one(counter);
  EXPECT_EQ(text(counter), "1 000");
  EXPECT_EQ(read(engine::Variant(to_array({7, 8}))), (Counter{7, 8}));
}

TEST(SwitchCounterTest, TheDrawTakesTheChancesInOrder) {
  struct Case {
    double v;
    Freebie got;
  };
  for (const Case& c :
       {Case{0.0, Freebie::NONE}, Case{0.7499, Freebie::NONE}, Case{0.7501, Freebie::TICKET},
        Case{0.7601, Freebie::COIN}, Case{0.9949, Freebie::COIN}, Case{0.9951, Freebie::CARD},
        Case{0.99999, Freebie::CARD}})
    EXPECT_EQ(draw(DEFAULT_PROBABILITIES, c.v), c.got) << c.v;
  // Chances that add up to less than one leave the rest to nothing.
  EXPECT_EQ(draw({0.1, 0.1, 0.1, 0.1}, 0.9), Freebie::NONE);
}

TEST(SwitchCounterTest, ManySeededDrawsComeNearTheShares) {
  engine::Random random(20261231);
  std::array<int, 4> seen{};
  constexpr int kDraws = 400000;
  for (int i = 0; i < kDraws; ++i) ++seen[size_t(draw(DEFAULT_PROBABILITIES, random.unit()))];
  const double shares[] = {0.75, 0.01, 0.235, 0.005};
  // Within five standard deviations of each share.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(double(seen[i]) / kDraws, shares[i],
                5 * std::sqrt(shares[i] * (1 - shares[i]) / kDraws))
        << i;
}

}  // namespace
}  // namespace app::switch_toy

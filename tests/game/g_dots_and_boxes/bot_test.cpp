// The Dots and Boxes bot's choice on small positions of one row of five boxes.
#include "game/g_dots_and_boxes/dnb_bot.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace app {
namespace {

using R = DnbRules;

int h(int r, int c) {
  return R::index(r, c, R::H);
}
int v(int r, int c) {
  return R::index(r, c, R::V);
}

R position(const std::vector<int>& drawn, int rows = 1) {
  R rules(rows);
  for (int l : drawn) rules.take_line(l, Player::P1);
  return rules;
}

std::set<int> best(const R& rules, const engine::Ref<Difficulty>& d) {
  const std::vector<int> lines = DnbBot::best_lines(rules, d);
  return {lines.begin(), lines.end()};
}

TEST(DnbBotTest, ModerateTakesABoxWhenItCanAndPrefersTwo) {
  // Box 0 lacks v(0, 0); boxes 3 and 4 lack only their shared side v(0, 4).
  const R rules =
      position({h(0, 0), h(1, 0), v(0, 1), h(0, 3), h(1, 3), v(0, 3), h(0, 4), h(1, 4), v(0, 5)});
  EXPECT_EQ(best(rules, Difficulty::MODERATE), (std::set<int>{v(0, 4)}));
  const R one = position({h(0, 0), h(1, 0), v(0, 1)});
  EXPECT_EQ(best(one, Difficulty::MODERATE), (std::set<int>{v(0, 0)}));
  // With no box to take, any line will do, even one that hands a box over.
  const R none = position({h(0, 0), h(1, 0)});
  EXPECT_EQ(best(none, Difficulty::MODERATE).size(), none.free_lines().size());
}

TEST(DnbBotTest, HardGivesAThirdSideOnlyWhenEveryLineDoesAndThenToOneBox) {
  // Every box has two sides drawn, so every free line gives a third side: v(0, 0) and v(0, 5)
  // to one box, the inner verticals to two.
  const R rules = position(
      {h(0, 0), h(1, 0), h(0, 1), h(1, 1), h(0, 2), h(1, 2), h(0, 3), h(1, 3), h(0, 4), h(1, 4)});
  EXPECT_EQ(best(rules, Difficulty::HARD), (std::set<int>{v(0, 0), v(0, 5)}));
  // With one safe line left the hard bot takes it.
  const R safe =
      position({h(0, 0), h(1, 0), h(0, 1), h(1, 1), h(0, 2), h(1, 2), h(0, 3), h(1, 3), h(0, 4)});
  EXPECT_EQ(best(safe, Difficulty::HARD), (std::set<int>{h(1, 4), v(0, 5)}));
  // Completing one box while opening the next beats completing two.
  const R chain = position({h(0, 0), h(1, 0), v(0, 0), h(0, 1), h(1, 1), h(0, 3), h(1, 3), v(0, 3),
                            h(0, 4), h(1, 4), v(0, 5)});
  EXPECT_EQ(best(chain, Difficulty::HARD), (std::set<int>{v(0, 1)}));
}

TEST(DnbBotTest, TheOpeningLineIsAnyLineAtEveryDifficulty) {
  const R empty(5);
  for (const engine::Ref<Difficulty>& d :
       {Difficulty::EASY, Difficulty::MODERATE, Difficulty::HARD}) {
    SCOPED_TRACE(d->name);
    EXPECT_EQ(best(empty, d).size(), empty.free_lines().size());
    // Drawn from the whole set: over many draws, many different lines.
    engine::Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(DnbBot::choose(empty, d, random));
    EXPECT_GT(seen.size(), 30u);
  }
}

}  // namespace
}  // namespace app

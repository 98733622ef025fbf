#include "game/g_gomoku/gomoku_bot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "engine/util/random.h"

namespace app {
namespace {

using R = GomokuRules;

int distance(int a, int b) {
  const Cell x = R::cell_of(a), y = R::cell_of(b);
  return std::abs(x.row - y.row) + std::abs(x.col - y.col);
}

// Placed as the board's animated play would place them, alternately from P1.
R placed(const std::vector<Cell>& cells) {
  R rules;
  for (const Cell& c : cells) rules.place(R::index(c.row, c.col));
  return rules;
}

TEST(GomokuBotTest, TheReplyToALoneStoneLiesWithinTwoOfIt) {
  for (int depth : {GomokuBot::EASY_DEPTH, GomokuBot::HARD_DEPTH}) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << " seed " << seed);
      engine::Random random(seed);
      const int stone = int(random.below(R::CELL_COUNT));
      R rules;
      rules.place(stone);
      const int reply = GomokuBot::choose(rules, Player::P2, depth, random);
      EXPECT_LE(distance(reply, stone), 2);
      EXPECT_NE(reply, stone);
    }
  }
}

TEST(GomokuBotTest, TheSearchLeavesThePositionAsItFoundIt) {
  R rules = placed({{6, 6}, {6, 7}, {7, 7}, {5, 5}, {8, 8}, {7, 6}});
  const auto cells = rules.cells();
  const auto free = rules.free_cells();
  const int64_t eval = rules.evaluate(Player::P1);
  engine::Random random(5);
  GomokuBot::choose(rules, Player::P1, GomokuBot::HARD_DEPTH, random);
  EXPECT_EQ(rules.cells(), cells);
  EXPECT_TRUE(rules.free_cells() == free);  // the same cells, whatever their order now
  EXPECT_EQ(rules.current_player, Player::P1);
  EXPECT_EQ(rules.evaluate(Player::P1), eval);
}

TEST(GomokuBotTest, TheFirstWinningCandidateIsTakenAtOnce) {
  // P1 (the bot) holds (6,2)..(6,5): both (6,1) and (6,6) make five.
  R rules = placed({{6, 2}, {0, 0}, {6, 3}, {0, 2}, {6, 4}, {0, 4}, {6, 5}, {0, 6}});
  const std::vector<int> candidates = GomokuBot::candidates(rules);
  int first_win = -1;
  for (int c : candidates) {
    if (c == R::index(6, 1) || c == R::index(6, 6)) {
      first_win = c;
      break;
    }
  }
  ASSERT_GE(first_win, 0);
  for (int depth : {1, 2})
    EXPECT_EQ(GomokuBot::best_moves(rules, Player::P1, depth), std::vector<int>{first_win});
}

TEST(GomokuBotTest, AgainstAnOpenFourEveryCandidateLosesAndTheBotPlaysAnywhere) {
  // The person (P1) has an open four on row 6; the bot (P2) to move, two moves deep.
  R rules = placed({{6, 4}, {0, 0}, {6, 5}, {0, 12}, {6, 6}, {12, 0}, {6, 7}});
  EXPECT_TRUE(GomokuBot::best_moves(rules, Player::P2, 2).empty());
  std::set<int> far;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random random(seed);
    const int cell = GomokuBot::choose(rules, Player::P2, 2, random);
    EXPECT_EQ(rules.player_at(cell), Player::NONE);
    bool near = false;
    for (int p : rules.placed_cells) near |= distance(cell, p) <= 2;
    if (!near) far.insert(cell);
  }
  // Drawn from the whole board: most draws land away from every stone.
  EXPECT_GT(far.size(), 10u);
  // One move ahead the bot still blocks an end of the four.
  engine::Random random(1);
  const int block = GomokuBot::choose(rules, Player::P2, 1, random);
  EXPECT_TRUE(block == R::index(6, 3) || block == R::index(6, 8));
}

TEST(GomokuBotTest, TakenBackStonesKeepTheirCellsAndSurroundingsAsCandidates) {
  R rules;
  const int opening = R::index(3, 9);
  rules.place(opening);   // the bot's opening stone on P1
  rules.revert(opening);  // taken back by the person's undo
  ASSERT_TRUE(rules.last_play);
  const std::vector<int> candidates = GomokuBot::candidates(rules);
  EXPECT_EQ(candidates.size(), 13u);  // the diamond around the cell, the cell included
  for (int c : candidates) EXPECT_LE(distance(c, opening), 2);
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    engine::Random random(seed);
    EXPECT_LE(distance(GomokuBot::choose(rules, Player::P1, 2, random), opening), 2);
  }
}

TEST(GomokuBotTest, AModerateBotLooksOneMoveAheadAboutOneMoveInFive) {
  engine::Random random(2026);
  GomokuBot moderate(nullptr, Player::P2, Difficulty::MODERATE, &random);
  int shallow = 0;
  const int n = 5000;
  for (int i = 0; i < n; ++i) shallow += moderate.draw_depth() == GomokuBot::EASY_DEPTH;
  EXPECT_NEAR(double(shallow) / n, 0.2, 0.02);
  GomokuBot easy(nullptr, Player::P2, Difficulty::EASY, &random);
  GomokuBot hard(nullptr, Player::P2, Difficulty::HARD, &random);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(easy.draw_depth(), GomokuBot::EASY_DEPTH);
    EXPECT_EQ(hard.draw_depth(), GomokuBot::HARD_DEPTH);
  }
}

}  // namespace
}  // namespace app

#include "game/g_gomoku/gomoku_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/util/random.h"

namespace app {
namespace {

using R = GomokuRules;
using Outcome = R::Outcome;

// A full board without five in a row anywhere: pairs along each row, shifted on every row.
int no_five_seat(int row, int col) {
  return ((col / 2) + row) % 2 == 0 ? Player::P1 : Player::P2;
}

// Stones laid at once (no turn passing); `to_move` moves next.
R position(const std::vector<std::pair<Cell, int>>& stones, int to_move = Player::P1) {
  R rules;
  for (const auto& [cell, seat] : stones) {
    const int i = R::index(cell.row, cell.col);
    rules.take_free(i);
    rules.set_player(i, seat);
  }
  rules.current_player = to_move;
  return rules;
}

// Every cell filled as no_five_seat, then `changes`, and `left` free.
R full_board(const std::vector<std::pair<Cell, int>>& changes, std::vector<Cell> left) {
  std::vector<std::pair<Cell, int>> stones;
  for (int r = 0; r < R::ROW_COUNT; ++r)
    for (int c = 0; c < R::COL_COUNT; ++c) {
      bool keep_free = false;
      for (const Cell& f : left) keep_free |= f == Cell{r, c};
      if (keep_free) continue;
      int seat = no_five_seat(r, c);
      for (const auto& [cell, s] : changes)
        if (cell == Cell{r, c}) seat = s;
      stones.push_back({{r, c}, seat});
    }
  return position(stones);
}

std::vector<std::pair<Cell, int>> run(int seat, std::vector<Cell> cells) {
  std::vector<std::pair<Cell, int>> out;
  for (const Cell& c : cells) out.push_back({c, seat});
  return out;
}

TEST(GomokuRulesTest, SixtyLinesOfFiveOrMoreCoverEveryCell) {
  const auto& lines = R::lines();
  ASSERT_EQ(lines.size(), 60u);
  std::vector<int> through(R::CELL_COUNT, 0);
  for (const auto& line : lines) {
    EXPECT_GE(line.size(), 5u);
    for (int c : line) ++through[size_t(c)];
  }
  // 13 rows and 13 columns of 13, 17 diagonals each way of 5 to 13.
  for (size_t l = 0; l < 26; ++l) EXPECT_EQ(lines[l].size(), 13u);
  EXPECT_EQ(through[size_t(R::index(6, 6))], 4);
  EXPECT_EQ(through[size_t(R::index(0, 0))], 3);  // the up-right diagonal there has one cell
  EXPECT_EQ(through[size_t(R::index(0, 12))], 3);
}

TEST(GomokuRulesTest, OutcomesOfTheFilledCell) {
  struct Case {
    const char* name;
    R rules;
    Cell play;
    std::optional<int> winner;  // none: the round goes on
    std::optional<Cell> head, tail;
  };
  const Cell last{0, 4};
  const std::vector<std::pair<Cell, int>> four_on_top = run(Player::P1, {{0, 2}, {0, 3}});
  Case cases[] = {
      {"five with the last free cell is a draw", full_board(four_on_top, {last}), last,
       Player::NONE, std::nullopt, std::nullopt},
      // Row 0 reads X X X X _ X: the stone fills a gap inside a run of six.
      {"the same row with a cell still free wins", full_board(four_on_top, {last, {12, 12}}), last,
       Player::P1, Cell{0, 5}, Cell{0, 0}},
      {"a full board without five is a draw",
       full_board({}, {{6, 6}}),
       {6, 6},
       Player::NONE,
       std::nullopt,
       std::nullopt},
      {"a row of seven spans the whole run",
       position(run(Player::P1, {{3, 0}, {3, 1}, {3, 2}, {3, 4}, {3, 5}, {3, 6}})),
       {3, 3},
       Player::P1,
       Cell{3, 6},
       Cell{3, 0}},
      {"the gap inside a four: head forward, tail backward",
       position(run(Player::P1, {{5, 1}, {5, 2}, {5, 4}, {5, 5}})),
       {5, 3},
       Player::P1,
       Cell{5, 5},
       Cell{5, 1}},
      {"an end of the run is the head",
       position(run(Player::P1, {{2, 3}, {2, 4}, {2, 5}, {2, 6}})),
       {2, 2},
       Player::P1,
       Cell{2, 2},
       Cell{2, 6}},
      {"column before row",
       position(run(Player::P1, {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 2}, {5, 3}, {5, 4}, {5, 5}})),
       {5, 6},
       Player::P1,
       Cell{5, 6},
       Cell{1, 6}},
      {"up-right diagonal, forward end first",
       position(run(Player::P1, {{9, 1}, {8, 2}, {6, 4}, {5, 5}})),
       {7, 3},
       Player::P1,
       Cell{5, 5},
       Cell{9, 1}},
      {"four of the other seat's and a gap",
       position(run(Player::P2, {{5, 1}, {5, 2}, {5, 4}})),
       {5, 3},
       std::nullopt,
       std::nullopt,
       std::nullopt},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Outcome> o = c.rules.play(R::index(c.play.row, c.play.col));
    ASSERT_EQ(o.has_value(), c.winner.has_value());
    if (!o) continue;
    EXPECT_EQ(o->winner, *c.winner);
    EXPECT_EQ(o->head, c.head);
    EXPECT_EQ(o->tail, c.tail);
  }
}

TEST(GomokuRulesTest, PlayAndRevertRestoreThePositionAndAGivenBackCellJoinsAtTheEnd) {
  R rules;
  EXPECT_EQ(rules.free_cells().front(), 0);
  EXPECT_EQ(rules.free_cells().back(), R::CELL_COUNT - 1);
  const int centre = R::index(6, 6);
  const int64_t before = rules.evaluate(Player::P1);
  ASSERT_FALSE(rules.play(centre).has_value());
  EXPECT_EQ(rules.player_at(centre), Player::P1);
  EXPECT_EQ(rules.current_player, Player::P2);
  // An occupied cell plays nothing and changes nothing.
  EXPECT_FALSE(rules.play(centre).has_value());
  EXPECT_EQ(rules.current_player, Player::P2);
  rules.revert(centre);
  EXPECT_EQ(rules.player_at(centre), Player::NONE);
  EXPECT_EQ(rules.current_player, Player::P1);
  EXPECT_EQ(rules.evaluate(Player::P1), before);
  EXPECT_EQ(rules.free_cells().size(), size_t(R::CELL_COUNT));
  EXPECT_EQ(rules.free_cells().back(), centre);
  // Silent plays keep no record; placing does.
  EXPECT_TRUE(rules.placed_cells.empty());
  EXPECT_FALSE(rules.last_play);
  rules.place(centre);
  EXPECT_EQ(rules.last_play, centre);
  EXPECT_TRUE(rules.placed_cells.has(centre));
  rules.revert(centre);
  EXPECT_EQ(rules.last_play, centre);
  EXPECT_TRUE(rules.placed_cells.has(centre));
}

TEST(GomokuRulesTest, EvaluationOfLoneStonesAndOfRuns) {
  struct Case {
    const char* name;
    std::vector<std::pair<Cell, int>> stones;
    int64_t for_p1;
  };
  const Case cases[] = {
      {"a lone stone in the centre: 10 in each of four lines", {{{6, 6}, Player::P1}}, 40},
      {"a lone stone in a corner: 1 in each of three lines", {{{0, 0}, Player::P1}}, 3},
      {"the other seat's lone corner stone: -0.8 * 3 cut toward zero", {{{0, 0}, Player::P2}}, -2},
      // Row: an open two (200); two columns and four diagonals: a lone open stone (10) each.
      {"an open two in a row", run(Player::P1, {{6, 5}, {6, 6}}), 200 + 6 * 10},
      // P1: the open three (5000) and 10 in each of the nine other lines through its stones;
      // P2's corner stone (3) counts 0.8 against, the total cut toward zero.
      {"an open three against a lone stone",
       {{{6, 4}, Player::P1}, {{6, 5}, Player::P1}, {{6, 6}, Player::P1}, {{0, 12}, Player::P2}},
       (5 * (5000 + 9 * 10) - 4 * 3) / 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const R rules = position(c.stones);
    EXPECT_EQ(rules.evaluate(Player::P1), rules.evaluate_full(Player::P1));
    EXPECT_EQ(rules.evaluate(Player::P1), c.for_p1);
  }
  // Five in a row scores MAX in its line, far above anything else.
  const R five = position(run(Player::P1, {{6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}}));
  EXPECT_GT(five.evaluate(Player::P1), R::MAX);
  EXPECT_LT(five.evaluate(Player::P2), R::MIN);
  // The pattern table, by stones and open ends.
  EXPECT_EQ(R::pattern_score(4, 2), 50000);
  EXPECT_EQ(R::pattern_score(4, 0), 1000);
  EXPECT_EQ(R::pattern_score(3, 1), 500);
  EXPECT_EQ(R::pattern_score(2, 0), 0);
  EXPECT_EQ(R::pattern_score(6, 0), R::MAX);
}

TEST(GomokuRulesTest, TheEvaluationKeptLineByLineEqualsTheFullSumThroughRandomPlay) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random random(seed);
    R rules;
    std::vector<int> played;
    for (int step = 0; step < 160; ++step) {
      if (!played.empty() && random.chance(0.3)) {
        rules.revert(played.back());
        played.pop_back();
      } else {
        auto free = rules.free_cells().to_vector();
        if (free.empty()) break;
        const int cell = free[size_t(random.below(free.size()))];
        rules.play(cell);
        played.push_back(cell);
      }
      for (int bot : {Player::P1, Player::P2})
        ASSERT_EQ(rules.evaluate(bot), rules.evaluate_full(bot)) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace app

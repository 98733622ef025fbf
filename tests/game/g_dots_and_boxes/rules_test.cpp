// The Dots and Boxes position: geometry, closing boxes and keeping the turn, take-back, the
// winner on equal scores and the bot's line scores.
#include "game/g_dots_and_boxes/dnb_rules.h"

#include <gtest/gtest.h>

namespace app {
namespace {

using R = DnbRules;

int h(int r, int c) {
  return R::index(r, c, R::H);
}
int v(int r, int c) {
  return R::index(r, c, R::V);
}

TEST(DnbRulesTest, GeometryByRowCount) {
  for (int rows : {1, 3, 5, 7}) {
    SCOPED_TRACE(rows);
    R rules(rows);
    EXPECT_EQ(rules.dot_count(), (rows + 1) * 6);
    EXPECT_EQ(rules.line_count(), 11 * rows + 5);
    EXPECT_EQ(rules.box_count(), 5 * rows);
    EXPECT_EQ(int(rules.free_lines().size()), rules.line_count());
    int lines = 0, boxes = 0;
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(rules.has_line(r, c, R::H), c < 5);
        EXPECT_EQ(rules.has_line(r, c, R::V), r < rows);
        EXPECT_EQ(rules.has_box(r, c), r < rows && c < 5);
        lines += rules.has_line(r, c, R::H) + rules.has_line(r, c, R::V);
        boxes += rules.has_box(r, c);
      }
    EXPECT_EQ(lines, rules.line_count());
    EXPECT_EQ(boxes, rules.box_count());
  }
  EXPECT_EQ(R(0).row_count(), R::MIN_ROWS);  // a broken row count gets a board all the same
  EXPECT_EQ(R(1000).row_count(), R::MAX_ROWS);
}

TEST(DnbRulesTest, ALineClosingTwoBoxesScoresTwoAndKeepsTheTurn) {
  R rules(1);
  // Boxes (0, 0) and (0, 1) lack only their shared side, v(0, 1).
  for (int line : {h(0, 0), h(1, 0), v(0, 0), h(0, 1), h(1, 1), v(0, 2)}) rules.play(line);
  EXPECT_EQ(rules.current_player, Player::P1);  // six lines, no box: the turn went round
  EXPECT_EQ(rules.moderate_score(v(0, 1)), 2);
  const R::Boxes closed = rules.play(v(0, 1));
  EXPECT_EQ(closed.count, 2);
  EXPECT_EQ(rules.score_p1, 2);
  EXPECT_EQ(rules.current_player, Player::P1);
  EXPECT_EQ(rules.box_player(0, 0), Player::P1);
  // A drawn line cannot be drawn again.
  EXPECT_EQ(rules.play(v(0, 1)).count, 0);
  EXPECT_FALSE(rules.take_line(v(0, 1), Player::P2));
  // Taking it back frees both boxes and the same seat moves again.
  rules.revert(v(0, 1));
  EXPECT_EQ(rules.score_p1, 0);
  EXPECT_EQ(rules.box_player(0, 1), Player::NONE);
  EXPECT_EQ(rules.current_player, Player::P1);
  // A line that closed none gives the turn back.
  rules.revert(v(0, 2));
  EXPECT_EQ(rules.current_player, Player::P2);
  EXPECT_TRUE(rules.free_lines().has(v(0, 2)));
}

TEST(DnbRulesTest, EveryRoundEndsOnABoxAndEqualScoresGiveP2TheWin) {
  for (int rows : {1, 2, 4}) {
    SCOPED_TRACE(rows);
    R rules(rows);
    int last_closed = 0;
    while (rules.can_play()) last_closed = rules.play(*rules.free_lines().begin()).count;
    EXPECT_GT(last_closed, 0);
    EXPECT_EQ(rules.score_p1 + rules.score_p2, rules.box_count());
  }
  R even(2);
  even.score_p1 = even.score_p2 = 5;
  EXPECT_EQ(even.winner(), Player::P2);
  even.score_p1 = 6;
  EXPECT_EQ(even.winner(), Player::P1);
}

TEST(DnbRulesTest, HardScoresRankTheLines) {
  // Small fixtures on two boxes side by side (1 row), scoring the shared side v(0, 1) or an
  // outer one.
  struct Case {
    const char* name;
    std::vector<int> drawn;
    int line;
    int score;
  };
  const Case cases[] = {
      {"completes one, gives the other its third side",
       {h(0, 0), h(1, 0), v(0, 0), h(0, 1), h(1, 1)},
       v(0, 1),
       10},
      {"completes two", {h(0, 0), h(1, 0), v(0, 0), h(0, 1), h(1, 1), v(0, 2)}, v(0, 1), 2},
      {"completes one", {h(0, 0), h(1, 0), v(0, 0)}, v(0, 1), 1},
      {"touches no box with two or three sides", {h(0, 0)}, v(0, 1), 0},
      {"an empty board", {}, h(0, 0), 0},
      {"gives one box its third side", {h(0, 0), h(1, 0)}, v(0, 1), -1},
      {"gives two boxes their third side", {h(0, 0), h(1, 0), h(0, 1), h(1, 1)}, v(0, 1), -2},
      {"an outer line giving its box a third side", {h(0, 0), h(1, 0)}, v(0, 0), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    R rules(1);
    for (int line : c.drawn) rules.take_line(line, Player::P1);
    EXPECT_EQ(rules.hard_score(c.line), c.score);
  }
}

}  // namespace
}  // namespace app

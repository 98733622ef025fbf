// Tetris rules without nodes: the shapes in all four turns, the placement check, moves, turns
// with their kicks, drops, locks that clear and collapse, scoring, undo, the revive's clearing,
// the randomiser's weights, the fall interval and the reward.
#include "game/g_tetris/g_tetris_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace app {
namespace {

using R = TetrisRules;

// Rows listed top first, the last one is row 0; '.' empty, a digit a piece type. Rows not
// listed are empty.
R::Grid grid_of(const std::vector<std::string>& rows) {
  TetrisWell w;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int r = int(rows.size() - 1 - i);
    for (int c = 0; c < R::COL_COUNT; ++c)
      w.grid[size_t(r)][size_t(c)] =
          rows[i][size_t(c)] == '.' ? R::EMPTY : rows[i][size_t(c)] - '0';
  }
  return w.grid;
}

std::string row_text(const R::Grid& g, int r) {
  std::string s;
  for (int v : g[size_t(r)]) s += v < 0 ? '.' : char('0' + v);
  return s;
}

// A piece of the type with its pivot on the given cell (for corner pivots, the cell up-right of
// the pivot corner's lower-left cell, as at spawn).
R::Piece piece_at(int type, int col_shift, int row_shift, int turns = 0) {
  R::Piece p = R::spawn(type);
  p.x += col_shift * R::CELL_SIZE;
  p.y += row_shift * R::CELL_SIZE;
  p.turns = turns;
  return p;
}

TEST(TetrisRulesTest, EveryShapeSitsOnCellCentresAndSpawnsAtTheTop) {
  for (int type = 0; type < R::TYPE_COUNT; ++type) {
    const R::Piece p = R::spawn(type);
    int lowest = 1000;
    for (const R::Cell& c : R::cells(p)) {
      EXPECT_GE(c.col, 0) << type;
      EXPECT_LT(c.col, R::COL_COUNT) << type;
      lowest = std::min(lowest, c.row);
    }
    EXPECT_EQ(lowest, R::ROW_COUNT) << type;
    for (int turns = 0; turns < 4; ++turns) {
      const R::Shape& s = R::shape(type);
      for (const auto& o : s.offsets) {
        // The turned offset plus the pivot is a whole cell: the cell maps back to its centre.
        R::Piece q = p;
        q.turns = turns;
        const R::Cell c = R::tile_cell(o[0], o[1], turns, q.x, q.y);
        int tx = o[0], ty = o[1];
        if (turns == 1) tx = -o[1], ty = o[0];
        if (turns == 2) tx = -o[0], ty = -o[1];
        if (turns == 3) tx = o[1], ty = -o[0];
        EXPECT_EQ(c.col * 48, q.x + tx) << type << " " << turns;
        EXPECT_EQ(-c.row * 48, q.y + ty) << type << " " << turns;
      }
      // Four distinct cells.
      R::Piece q = p;
      q.turns = turns;
      const R::Cells cs = R::cells(q);
      for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(cs[size_t(i)] == cs[size_t(j)]);
    }
  }
}

TEST(TetrisRulesTest, PlacementCheck) {
  const R::Grid g = grid_of({"5........."});
  struct Case {
    R::Cell cell;
    bool free;
  } cases[] = {{{0, 0}, false},  {{1, 0}, true},  {{-1, 5}, false}, {{10, 5}, false},
               {{3, -1}, false}, {{9, 19}, true}, {{4, 20}, true},  {{4, 40}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(R::can_place(g, {c.cell, c.cell, c.cell, c.cell}), c.free)
        << c.cell.col << "," << c.cell.row;
}

TEST(TetrisRulesTest, MovesAndStepsStopAtWallsAndTiles) {
  const R::Grid g = grid_of({"..........", "....1....."});
  R::Piece p = piece_at(R::T, -3, 19);  // flat T over columns 0..2 at row 1, bump at row 2
  EXPECT_FALSE(R::move(g, p, -1));
  EXPECT_FALSE(R::move(g, p, 0));
  EXPECT_TRUE(R::move(g, p, 1));
  EXPECT_EQ(R::cells(p)[0], (R::Cell{1, 1}));
  EXPECT_TRUE(R::advance(g, p));
  EXPECT_FALSE(R::advance(g, p));  // on the floor
  const R::Piece resting = p;
  EXPECT_FALSE(R::move(g, p, 1));  // against the tile at (4, 0)
  EXPECT_EQ(p, resting);
  EXPECT_EQ(R::drop_distance(g, piece_at(R::I, 0, 0)), 19);
  EXPECT_EQ(R::drop_distance(g, p), 0);
}

TEST(TetrisRulesTest, TurnsKickOneColumnLeftOrRightAndNoFurther) {
  TetrisWell w;
  const R::Grid empty = w.grid;
  // An upright I against the right wall: in place it would reach column 10.
  R::Piece i = piece_at(R::I, 4, 10, 1);  // vertical at column 9, rows 8..11
  for (const R::Cell& c : R::cells(i)) ASSERT_EQ(c.col, 9);
  R::Piece turned = i;
  ASSERT_TRUE(R::rotate(w.grid, turned, 1));
  EXPECT_EQ(turned.x, i.x - 48);  // one column left
  for (const R::Cell& c : R::cells(turned)) EXPECT_LE(c.col, 9);
  // The same turn with one cell of the left kick taken: no other kick, nothing changes.
  R::Piece blocked = i;
  R::Cells left = R::shifted(R::cells(R::Piece{i.type, i.x, i.y, 2}), -1, 0);
  R::Grid g = w.grid;
  g[size_t(left[0].row)][size_t(left[0].col)] = 0;
  EXPECT_FALSE(R::rotate(g, blocked, 1));
  EXPECT_EQ(blocked, i);
  // A T at the left wall kicks right.
  R::Piece t = piece_at(R::T, -4, 10, 1);  // pivot column 0, bump to the right
  ASSERT_TRUE(R::rotate(empty, t, 1));
  EXPECT_EQ(t.x, 48);
  // Any other direction turns nothing.
  R::Piece same = t;
  EXPECT_FALSE(R::rotate(empty, same, 2));
  EXPECT_EQ(same, t);
}

TEST(TetrisRulesTest, ColumnPlacementSnapsClampsAndChecksOnlyTheTarget) {
  const R::Grid g = grid_of({"......7...", "......7..."});
  R::Piece p = piece_at(R::T, 0, 20);  // columns 3..5 at row 0, bump at row 1
  R::Piece q = p;
  EXPECT_FALSE(R::set_column(g, q, p.x + 10));  // snaps back to its own column
  EXPECT_EQ(q, p);
  EXPECT_TRUE(R::set_column(g, q, 2.0 * 48 + 7));
  EXPECT_EQ(q.x, 96);
  // Over the wall in column 6: only the target cells count.
  EXPECT_TRUE(R::set_column(g, q, 8 * 48));
  EXPECT_EQ(R::cells(q)[0].col, 7);
  // Clamped to 480, which puts a tile outside: nothing moves.
  const R::Piece before = q;
  EXPECT_FALSE(R::set_column(g, q, 1e6));
  EXPECT_EQ(q, before);
}

TEST(TetrisRulesTest, ALockWithOneTileInRowTwentyLoses) {
  TetrisWell w;
  w.grid = grid_of({"1.........", "1........."});
  // A flat L at row 19 with its corner tile in row 20.
  R::Piece l = piece_at(R::L, 0, 1);
  int inside = 0;
  for (const R::Cell& c : R::cells(l)) inside += c.row < 20;
  ASSERT_EQ(inside, 3);
  const R::Grid before = w.grid;
  EXPECT_TRUE(w.lock(l).lost);
  EXPECT_EQ(w.grid, before);
  EXPECT_FALSE(w.has_last());
  EXPECT_EQ(w.score, 0);
}

TEST(TetrisRulesTest, ClearingRowsOneAndThreeCollapsesAndScores) {
  TetrisWell w;
  w.grid = grid_of({".....6....",         // row 4: down two
                    "1111.11111",         // row 3: full with the piece
                    ".2.2.2.2.2",         // row 2: down one
                    "3333.33333",         // row 1: full with the piece
                    "4.4.4.4.44"});       // row 0 stays
  R::Piece i = piece_at(R::I, -1, 0, 1);  // upright in column 4
  while (R::advance(w.grid, i)) {
  }
  for (const R::Cell& c : R::cells(i)) ASSERT_EQ(c.col, 4);
  ASSERT_EQ(R::cells(i)[0].row, 4);
  const TetrisWell::Lock lock = w.lock(i);
  EXPECT_FALSE(lock.lost);
  EXPECT_EQ(lock.cleared, 2);
  EXPECT_EQ(lock.points, 30);
  EXPECT_EQ(w.score, 30);
  EXPECT_EQ(row_text(w.grid, 0), "4.4.4.4.44");
  EXPECT_EQ(row_text(w.grid, 1), ".2.212.2.2");  // row 2 down one, with the piece's tile
  EXPECT_EQ(row_text(w.grid, 2), "....16....");  // row 4 down two
  EXPECT_EQ(row_text(w.grid, 3), "..........");
  EXPECT_EQ(lock.row_to[0], 0);
  EXPECT_EQ(lock.row_to[1], -1);
  EXPECT_EQ(lock.row_to[2], 1);
  EXPECT_EQ(lock.row_to[3], -1);
  EXPECT_EQ(lock.row_to[4], 2);
  EXPECT_EQ(lock.row_to[19], 17);
  // The last piece's tiles moved with their rows; undo takes out the two that remain.
  const TetrisWell::Mask removed = w.undo();
  EXPECT_TRUE(removed[1][4]);
  EXPECT_TRUE(removed[2][4]);
  EXPECT_EQ(row_text(w.grid, 1), ".2.2.2.2.2");
  EXPECT_EQ(row_text(w.grid, 2), ".....6....");
  EXPECT_EQ(w.score, 30);
  EXPECT_FALSE(w.has_last());
}

TEST(TetrisRulesTest, FourRowsAtOnceScoreMoreThanFourSingles) {
  const std::vector<std::string> four{"000000000.", "000000000.", "000000000.", "000000000."};
  auto lock_upright_i = [](TetrisWell& w) {
    R::Piece i = piece_at(R::I, 4, 0, 1);  // upright in column 9
    while (R::advance(w.grid, i)) {
    }
    return w.lock(i);
  };
  TetrisWell w;
  w.grid = grid_of(four);
  EXPECT_EQ(lock_upright_i(w).points, 100);
  EXPECT_EQ(w.score, 100);
  // One row at a time: four locks of one row each.
  TetrisWell s;
  for (int n = 0; n < 4; ++n) {
    s.grid = grid_of({"000000000."});
    EXPECT_EQ(lock_upright_i(s).cleared, 1);
  }
  EXPECT_EQ(s.score, 40);
}

TEST(TetrisRulesTest, DropOnARestingPieceLocksAndAStepThereFails) {
  TetrisWell w;
  w.grid = grid_of({"..........", "3333......"});
  R::Piece o = piece_at(R::O, -3, 19);  // columns 1..2, rows 1..2: resting on row 0
  EXPECT_EQ(R::drop_distance(w.grid, o), 0);
  R::Piece stepped = o;
  EXPECT_FALSE(R::advance(w.grid, stepped));
  EXPECT_EQ(stepped, o);
  EXPECT_FALSE(w.lock(o).lost);
  EXPECT_EQ(row_text(w.grid, 1), ".00.......");
}

TEST(TetrisRulesTest, UndoAfterAllFourTilesClearedDoesNothing) {
  TetrisWell w;
  w.grid = grid_of({"111111....", "111111...."});
  R::Piece o1 = piece_at(R::O, 2, 0);  // columns 6..7
  while (R::advance(w.grid, o1)) {
  }
  w.lock(o1);
  R::Piece o2 = piece_at(R::O, 4, 0);  // columns 8..9: clears both rows
  while (R::advance(w.grid, o2)) {
  }
  EXPECT_EQ(w.lock(o2).cleared, 2);
  EXPECT_FALSE(w.has_last());
  const R::Grid before = w.grid;
  w.undo();
  EXPECT_EQ(w.grid, before);
  EXPECT_EQ(w.score, 30);
}

TEST(TetrisRulesTest, ReviveEmptiesTheUpperHalfOnly) {
  TetrisWell w;
  for (int r = 0; r < R::ROW_COUNT; ++r) w.grid[size_t(r)][size_t(r % 10)] = int8_t(r % 7);
  w.last[15][5] = true;
  const R::Grid before = w.grid;
  const TetrisWell::Mask removed = w.revive();
  for (int r = 0; r < R::ROW_COUNT; ++r) {
    EXPECT_EQ(w.grid[size_t(r)] == before[size_t(r)], r < 10) << r;
    EXPECT_EQ(removed[size_t(r)][size_t(r % 10)], r >= 10) << r;
  }
  EXPECT_FALSE(w.has_last());
}

TEST(TetrisRulesTest, RandomiserWeights) {
  engine::Random random(7);
  // From a fresh board: the drawn type 0, every other 1.1.
  TetrisRandomiser fresh;
  const int first = fresh.draw(random);
  for (int t = 0; t < R::TYPE_COUNT; ++t)
    EXPECT_DOUBLE_EQ(fresh.weights[size_t(t)], t == first ? 0.0 : 1.1) << t;
  // Types never drawn after n draws: 1.1^n.
  std::array<int, 7> drawn{};
  drawn[size_t(first)] = 1;
  for (int n = 1; n < 6; ++n) ++drawn[size_t(fresh.draw(random))];
  for (int t = 0; t < 7; ++t) {
    if (drawn[size_t(t)] == 0) {
      EXPECT_NEAR(fresh.weights[size_t(t)], std::pow(1.1, 6), 1e-12);
    }
  }
  // A type that was just drawn: 0, then 0.25, 0.275, 0.3025 while another type is drawn (L is
  // made so heavy that it always is).
  TetrisRandomiser r;
  r.weights = {0, 1, 1, 1, 1, 1, 1};
  std::vector<double> o;
  for (int n = 0; n < 3; ++n) {
    r.weights[R::L] = 1e15;
    EXPECT_EQ(r.draw(random), R::L);
    o.push_back(r.weights[R::O]);
    EXPECT_EQ(r.weights[R::L], 0);
  }
  EXPECT_DOUBLE_EQ(o[0], 0.25);
  EXPECT_DOUBLE_EQ(o[1], 0.275);
  EXPECT_DOUBLE_EQ(o[2], 0.3025);
  // Only weighted types are drawn.
  for (int n = 0; n < 50; ++n) {
    TetrisRandomiser only;
    only.weights = {0, 0, 0, 0, 2, 0, 3};
    const int t = only.draw(random);
    EXPECT_TRUE(t == R::T || t == R::L) << t;
  }
}

TEST(TetrisRulesTest, FallIntervalTable) {
  const TetrisTuning tuning;
  struct Case {
    int64_t score;
    double interval;
  } cases[] = {{0, 1.0},
               {99, 1.0},
               {100, 0.8},
               {200, 0.64},
               {300, 0.512},
               {450, 0.4096},
               {500, 0.32768},
               {1000, 0.1073741824},
               {2000, 0.011529215046068483},
               {2100, 0.01},
               {100000, 0.01}};
  for (const Case& c : cases)
    EXPECT_NEAR(tuning.normal_interval(c.score), c.interval, 1e-12) << c.score;
}

TEST(TetrisRulesTest, RewardTable) {
  struct Case {
    int64_t score;
    bool endless;
    double wait;
    int64_t coin;
    int64_t tcg;
  } cases[] = {
      {0, false, 1, 0, 0},      {0, true, 0.25, 0, 0},        {100, false, 1, 3, 0},
      {500, false, 1, 21, 0},   {1000, false, 1, 50, 1},      {2000, false, 1, 114, 2},
      {3000, false, 1, 186, 3}, {10000, false, 1, 200, 4},    {1000, true, 0.25, 20, 0},
      {1000, true, 1.0, 5, 0},  {1000, true, 1.0 / 3, 15, 0}, {20000, true, 0.1, 1000, 20}};
  for (const Case& c : cases) {
    const TetrisReward r = tetris_reward(c.score, c.endless, c.wait);
    EXPECT_EQ(r.coin, c.coin) << c.score << " " << c.endless;
    EXPECT_EQ(r.tcg, c.tcg) << c.score << " " << c.endless;
  }
}

}  // namespace
}  // namespace app

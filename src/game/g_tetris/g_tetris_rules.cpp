/*
 * Works out where a piece's tiles lie, whether they fit, and what a landed piece does to the well.
 * A piece holds only a type, a pivot and a turn count; cells() derives its tiles afresh through
 * shape() and tile_cell(). The player's commands test the shifted cells with can_place() and write
 * to the piece only on success, so a refused command leaves it as it was. TetrisWell keeps grid
 * and last in step, row for row, because undo() relies on last marking the right cells.
 */
#include "game/g_tetris/g_tetris_rules.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using Shape = TetrisRules::Shape;

// In Type order. The pivot of O and I is a cell corner (offsets of half cells), the others turn
// about their second tile.
const std::array<Shape, TetrisRules::TYPE_COUNT> kShapes{{
    {{{{-24, -24}, {24, -24}, {-24, 24}, {24, 24}}}, 0.0, -0.5},   // O
    {{{{-72, -24}, {-24, -24}, {24, -24}, {72, -24}}}, 0.0, 0.5},  // I
    {{{{-48, 0}, {0, 0}, {0, -48}, {48, -48}}}, -0.5, 0.0},        // S
    {{{{-48, -48}, {-48, 0}, {0, 0}, {48, 0}}}, -0.5, 0.0},        // J
    {{{{-48, 0}, {0, 0}, {48, 0}, {0, -48}}}, -0.5, 0.0},          // T
    {{{{-48, -48}, {0, -48}, {0, 0}, {48, 0}}}, -0.5, 0.0},        // Z
    {{{{48, -48}, {-48, 0}, {0, 0}, {48, 0}}}, -0.5, 0.0},         // L
}};

constexpr int kSize = TetrisRules::CELL_SIZE;

}  // namespace

// Out-of-range types fall to the nearest end: -1 reads as O and 9 as L.
const Shape& TetrisRules::shape(int type) {
  return kShapes[size_t(std::clamp(type, 0, TYPE_COUNT - 1))];
}

// For O the pivot lands at x = 48 * 4.5 = 216 and y = 48 * -20.5 = -984, which puts its tiles in
// columns 4 and 5 and rows 20 and 21.
TetrisRules::Piece TetrisRules::spawn(int type) {
  const Shape& s = shape(type);
  Piece p;
  p.type = std::clamp(type, 0, TYPE_COUNT - 1);
  p.x = int(std::lround(kSize * (4.5 + s.start_x)));
  p.y = int(std::lround(kSize * (-ROW_COUNT + s.start_y)));
  return p;
}

// With y pointing down, (x, y) to (-y, x) is a clockwise quarter turn: an offset of (48, 0), to
// the right, becomes (0, 48), below. The double modulo brings negative turns into 0 to 3, so -1
// acts as 3.
TetrisRules::Cell TetrisRules::tile_cell(int ox, int oy, int turns, int px, int py) {
  int tx = ox, ty = oy;
  switch (((turns % 4) + 4) % 4) {
    case 1:
      tx = -oy, ty = ox;
      break;
    case 2:
      tx = -ox, ty = -oy;
      break;
    case 3:
      tx = oy, ty = -ox;
      break;
    default:
      break;
  }
  // The division must be exact, since integer division rounds towards zero and would pull a tile
  // just left of column 0 into it. The minus makes rows count upwards.
  return {(px + tx) / kSize, -(py + ty) / kSize};
}

TetrisRules::Cells TetrisRules::cells(const Piece& piece) {
  const Shape& s = shape(piece.type);
  Cells out;
  for (int i = 0; i < TILE_COUNT; ++i)
    out[size_t(i)] =
        tile_cell(s.offsets[size_t(i)][0], s.offsets[size_t(i)][1], piece.turns, piece.x, piece.y);
  return out;
}

TetrisRules::Cells TetrisRules::shifted(Cells cells, int cols, int rows) {
  for (Cell& c : cells) {
    c.col += cols;
    c.row += rows;
  }
  return cells;
}

bool TetrisRules::can_place(const Grid& grid, const Cells& cells) {
  for (const Cell& c : cells) {
    if (c.col < 0 || c.col >= COL_COUNT || c.row < 0) return false;
    // Rows from 20 up have no grid entry, so they count as free and must not be indexed.
    if (c.row < ROW_COUNT && grid[size_t(c.row)][size_t(c.col)] != EMPTY) return false;
  }
  return true;
}

// The floor test in can_place() ends the loop even over an empty well.
int TetrisRules::drop_distance(const Grid& grid, const Piece& piece) {
  const Cells at = cells(piece);
  int d = 0;
  while (can_place(grid, shifted(at, 0, -(d + 1)))) ++d;
  return d;
}

bool TetrisRules::move(const Grid& grid, Piece& piece, int dir) {
  if (dir != -1 && dir != 1) return false;
  if (!can_place(grid, shifted(cells(piece), dir, 0))) return false;
  piece.x += dir * kSize;
  return true;
}

bool TetrisRules::rotate(const Grid& grid, Piece& piece, int dir) {
  if (dir != -1 && dir != 1) return false;
  // The turn is tried on a copy, so the piece stays unturned when all three places are blocked.
  Piece turned = piece;
  turned.turns = (piece.turns + dir + 4) % 4;
  const Cells at = cells(turned);
  for (int kick : {0, -1, 1}) {
    if (!can_place(grid, shifted(at, kick, 0))) continue;
    turned.x += kick * kSize;
    piece = turned;
    return true;
  }
  return false;
}

bool TetrisRules::advance(const Grid& grid, Piece& piece) {
  if (!can_place(grid, shifted(cells(piece), 0, -1))) return false;
  piece.y += kSize;
  return true;
}

bool TetrisRules::set_column(const Grid& grid, Piece& piece, double x) {
  if (!std::isfinite(x)) return false;
  const double snapped = std::clamp(kSize * std::round(x / kSize), 0.0, double(kSize * COL_COUNT));
  const int shift = int(std::floor((snapped - piece.x) / kSize));
  if (shift == 0 || !can_place(grid, shifted(cells(piece), shift, 0))) return false;
  piece.x += shift * kSize;
  return true;
}

// --- the well --------------------------------------------------------------------------------

void TetrisWell::clear() {
  for (auto& row : grid) row.fill(TetrisRules::EMPTY);
  for (auto& row : last) row.fill(false);
  score = 0;
}

bool TetrisWell::has_last() const {
  for (const auto& row : last)
    for (bool b : row)
      if (b) return true;
  return false;
}

TetrisWell::Lock TetrisWell::lock(const TetrisRules::Piece& piece) {
  using R = TetrisRules;
  Lock out;
  const R::Cells at = R::cells(piece);
  // This test comes before any write, so a lost piece leaves grid, last and score untouched.
  for (const R::Cell& c : at)
    if (c.row >= R::ROW_COUNT) {
      out.lost = true;
      return out;
    }
  for (auto& row : last) row.fill(false);
  for (const R::Cell& c : at) {
    if (c.col < 0 || c.col >= R::COL_COUNT || c.row < 0) continue;  // never for a placed piece
    grid[size_t(c.row)][size_t(c.col)] = int8_t(piece.type);
    last[size_t(c.row)][size_t(c.col)] = true;
    bool seen = false;
    for (int i = 0; i < out.piece_row_count; ++i) seen = seen || out.piece_rows[size_t(i)] == c.row;
    if (!seen) out.piece_rows[size_t(out.piece_row_count++)] = c.row;
  }
  std::sort(out.piece_rows.begin(), out.piece_rows.begin() + out.piece_row_count);
  // Only the piece's own rows can have become full, so no others are checked.
  for (int i = 0; i < out.piece_row_count; ++i) {
    const int r = out.piece_rows[size_t(i)];
    const auto& row = grid[size_t(r)];
    if (std::all_of(row.begin(), row.end(), [](int8_t v) { return v != R::EMPTY; })) {
      out.full[size_t(r)] = true;
      ++out.cleared;
    }
  }
  // fall counts the cleared rows below r. Going upwards, each row is copied onto one already dealt
  // with, so nothing is overwritten before it is read. With rows 0 and 2 full, row 1 goes to 0,
  // row 3 to 1, and rows 18 and 19 are emptied afterwards.
  int fall = 0;
  for (int r = 0; r < R::ROW_COUNT; ++r) {
    if (out.full[size_t(r)]) {
      out.row_to[size_t(r)] = -1;
      ++fall;
      continue;
    }
    out.row_to[size_t(r)] = r - fall;
    if (fall == 0) continue;
    grid[size_t(r - fall)] = grid[size_t(r)];
    // The marks travel with their tiles so that undo() still finds what is left of the piece; if
    // all of it was cleared, has_last() is false.
    last[size_t(r - fall)] = last[size_t(r)];
  }
  for (int r = R::ROW_COUNT - fall; r < R::ROW_COUNT; ++r) {
    grid[size_t(r)].fill(R::EMPTY);
    last[size_t(r)].fill(false);
  }
  out.points = R::line_points(out.cleared);
  score += out.points;
  return out;
}

// The score is kept, and a second call finds no marks and returns an empty mask.
TetrisWell::Mask TetrisWell::undo() {
  Mask removed = last;
  for (int r = 0; r < TetrisRules::ROW_COUNT; ++r)
    for (int c = 0; c < TetrisRules::COL_COUNT; ++c)
      if (removed[size_t(r)][size_t(c)]) grid[size_t(r)][size_t(c)] = TetrisRules::EMPTY;
  for (auto& row : last) row.fill(false);
  return removed;
}

TetrisWell::Mask TetrisWell::revive() {
  Mask removed{};
  for (int r = TetrisRules::ROW_COUNT / 2; r < TetrisRules::ROW_COUNT; ++r)
    for (int c = 0; c < TetrisRules::COL_COUNT; ++c) {
      removed[size_t(r)][size_t(c)] = grid[size_t(r)][size_t(c)] != TetrisRules::EMPTY;
      grid[size_t(r)][size_t(c)] = TetrisRules::EMPTY;
    }
  // The marks go even for tiles below row 10, so an undo() after a revive removes nothing.
  for (auto& row : last) row.fill(false);
  return removed;
}

// --- the randomiser --------------------------------------------------------------------------

int TetrisRandomiser::draw(engine::Random& random) {
  double total = 0;
  for (double w : weights) total += w;
  double r = random.uniform(0, total);
  int drawn = -1;
  for (int t = 0; t < TetrisRules::TYPE_COUNT; ++t) {
    r -= weights[size_t(t)];
    if (r <= 0) {
      drawn = t;
      break;
    }
  }
  // Rounding can leave a crumb of r after the last type: the last type with any weight.
  if (drawn < 0)
    for (int t = TetrisRules::TYPE_COUNT - 1; t >= 0 && drawn < 0; --t)
      if (weights[size_t(t)] > 0) drawn = t;
  if (drawn < 0) drawn = 0;
  for (int t = 0; t < TetrisRules::TYPE_COUNT; ++t) {
    double& w = weights[size_t(t)];
    if (t == drawn)
      w = 0;
    else
      w = w == 0 ? p_penalty : w * p_accumulation;
  }
  return drawn;
}

// --- speed and reward ------------------------------------------------------------------------

double TetrisTuning::normal_interval(int64_t score) const {
  // With the defaults a step is 100 points: a score of 250 makes two steps, 1.0 * 0.8^2 = 0.64.
  // The minimum takes over at 21 steps. A rate of zero or less means no speed-up.
  const double step = TetrisRules::SCORE_MULTIPLIER * reduction_rate;
  const double steps = step > 0 ? std::floor(double(std::max<int64_t>(score, 0)) / step) : 0;
  return std::max(init_wait_time * std::pow(time_reduction, steps), min_wait_time);
}

TetrisReward tetris_reward(int64_t score, bool endless, double endless_wait_time) {
  TetrisReward out;
  if (score <= 0) return out;
  // A hair over the exact quotient, so that 1000 points at a third of a second is 15, not 14.
  constexpr double kEps = 1e-9;
  if (endless) {
    if (!(endless_wait_time > 0)) return out;
    out.coin = int64_t(std::floor(double(score) / 200.0 / endless_wait_time + kEps));
  } else {
    // 2000 points give floor(50 * 2^1.2) = 114 coins and so 2 pulls; the cap of 200 coins is
    // reached at about 3175 points.
    out.coin = std::min<int64_t>(
        int64_t(std::floor(50.0 * std::pow(double(score) / 1000.0, 1.2) + kEps)), 200);
  }
  out.tcg = out.coin / 50;
  return out;
}

}  // namespace app

/*
 * Builds, shuffles, slides and checks grids without any node. Once a grid exists, its cells change
 * only through _swap_gap, which also updates the gap and the count of misplaced tiles, so solved()
 * needs no scan. from_rows is the other way in and works out both values afresh from the rows.
 */
#include "game/g_klotski/klotski_rules.h"

#include <utility>

namespace app {

namespace {

constexpr int kRowStep[4] = {0, 0, -1, 1};
constexpr int kColStep[4] = {-1, 1, 0, 0};

}  // namespace

KlotskiRules::Rows KlotskiRules::Grid::rows() const {
  Rows out(size_t(size), std::vector<int>(size_t(size), GAP));
  for (int c = 0; c < size * size; ++c)
    out[size_t(row_of(c))][size_t(col_of(c))] = cells[size_t(c)];
  return out;
}

KlotskiRules::Grid KlotskiRules::solved_grid(int size) {
  Grid g;
  g.size = size;
  g.cells.resize(size_t(size * size));
  for (int c = 0; c + 1 < size * size; ++c) g.cells[size_t(c)] = c;
  g.gap = size * size - 1;
  g.cells[size_t(g.gap)] = GAP;
  return g;
}

// Expects a cell other than the gap and does not check that it is a neighbour; the callers see to
// that. Both tests must run before the gap moves. On a solved 3 by 3 grid, swapping cell 7 with
// the gap on 8 makes `unsolved` 1, and swapping back makes it 0.
void KlotskiRules::_swap_gap(Grid& g, int cell) {
  const int tile = g.cells[size_t(cell)];
  // The tile leaves `cell` for the gap's cell: it was home there or is home now.
  if (tile == cell) ++g.unsolved;
  if (tile == g.gap) --g.unsolved;
  g.cells[size_t(g.gap)] = tile;
  g.cells[size_t(cell)] = GAP;
  g.gap = cell;
}

bool KlotskiRules::move_gap(Grid& g, int direction) {
  const int r = g.row_of(g.gap) + kRowStep[direction & 3];
  const int c = g.col_of(g.gap) + kColStep[direction & 3];
  // Row and column are checked separately because a cell number alone would wrap: on a 3 by 3
  // grid, one to the right of cell 2 is cell 3 in the next row.
  if (r < 0 || c < 0 || r >= g.size || c >= g.size) return false;
  _swap_gap(g, g.cell(r, c));
  return true;
}

KlotskiRules::Grid KlotskiRules::shuffled_grid(int size, Random& random) {
  Grid g = solved_grid(size);
  // This is 81 moves at size 3 and 6561 at size 9. Only legal moves from the solved grid are made,
  // so every shuffle can be undone by play.
  const int moves = size * size * size * size;
  for (int m = 0; m < moves; ++m) {
    while (!move_gap(g, int(random.below(4)))) {
    }
  }
  return g;
}

std::vector<KlotskiRules::Step> KlotskiRules::slide(Grid& g, int cell) {
  std::vector<Step> steps;
  if (cell < 0 || cell >= g.size * g.size || cell == g.gap) return steps;
  const int r = g.row_of(cell), c = g.col_of(cell);
  const int gr = g.row_of(g.gap), gc = g.col_of(g.gap);
  // The stride leads from the gap towards the pressed cell. On a 4 by 4 grid with the gap on 15,
  // pressing cell 3 gives stride -4 and count 3: the steps are 11 to 15, 7 to 11 and 3 to 7, and
  // the gap ends on 3.
  int stride = 0, count = 0;
  if (r == gr) {
    stride = c < gc ? -1 : 1;
    count = c < gc ? gc - c : c - gc;
  } else if (c == gc) {
    stride = r < gr ? -g.size : g.size;
    count = r < gr ? gr - r : r - gr;
  } else {
    return steps;
  }
  steps.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    const int from = g.gap + stride;
    steps.push_back({from, g.gap});
    _swap_gap(g, from);
  }
  return steps;
}

bool KlotskiRules::from_rows(const Rows& rows, Grid& grid, std::string* why) {
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const int n = int(rows.size());
  if (n < MIN_SIZE || n > MAX_SIZE) return fail("a board has 3 to 9 rows");
  Grid g;
  g.size = n;
  g.cells.assign(size_t(n * n), GAP);
  std::vector<bool> seen(size_t(n * n - 1), false);
  int gaps = 0;
  for (int r = 0; r < n; ++r) {
    if (int(rows[size_t(r)].size()) != n) return fail("a row is not as long as the board");
    for (int c = 0; c < n; ++c) {
      const int v = rows[size_t(r)][size_t(c)];
      const int cell = g.cell(r, c);
      if (v == GAP) {
        ++gaps;
        g.gap = cell;
      } else if (v < 0 || v > n * n - 2 || seen[size_t(v)]) {
        return fail("a tile is missing, repeated or out of range");
      } else {
        seen[size_t(v)] = true;
        if (v != cell) ++g.unsolved;
      }
      g.cells[size_t(cell)] = v;
    }
  }
  // No separate test for missing tiles is needed: with one gap and no repeats, the other N*N - 1
  // cells must use up all N*N - 1 allowed indices. The caller's grid is written only after this
  // last check.
  if (gaps != 1) return fail("a board has exactly one gap");
  grid = std::move(g);
  return true;
}

}  // namespace app

/*
 * Fills a grid with pieces one at a time until no position is left. Tiling tracks the unassigned
 * positions and lists the possible heads, make_tiling picks one and grows a body from it, and
 * generate() tries again until a tiling passes the solver or the attempts run out. One random
 * stream, seeded by the caller's value, runs through all attempts, so a retry continues it instead
 * of repeating the same tiling. Changing the number or order of the draws changes the puzzle a
 * seed gives.
 */
#include "game/g_arrow/arrow_generator.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "game/g_arrow/arrow_solver.h"

namespace app {

namespace {

using Cell = ArrowGenerator::Cell;
using PiecePtr = ArrowPuzzle::PiecePtr;

// One attempt's grid: which positions are still unassigned, and per column and row the first and
// last unassigned one, from which a ray's clearness follows at once.
class Tiling {
 public:
  Tiling(int columns, int rows)
      : _columns(columns),
        _rows(rows),
        _free(size_t(columns) * size_t(rows), 1),
        _left(size_t(columns) * size_t(rows)) {}

  int left() const { return _left; }
  bool is_free(Cell c) const {
    return c.x >= 0 && c.y >= 0 && c.x < _columns && c.y < _rows &&
           _free[size_t(c.y * _columns + c.x)];
  }
  void assign(Cell c) {
    _free[size_t(c.y * _columns + c.x)] = 0;
    --_left;
  }

  // The options in list order (positions row by row, then the four directions); `visit` returns
  // true to stop. Returns the number visited.
  template <typename Visit>
  int for_each_option(Visit visit) {
    // The bounds are rebuilt on every call. A column with nothing free keeps _rows and -1, which
    // match no y, and a full row likewise matches no x.
    _top.assign(size_t(_columns), _rows);
    _bottom.assign(size_t(_columns), -1);
    _first.assign(size_t(_rows), _columns);
    _last.assign(size_t(_rows), -1);
    for (int y = 0; y < _rows; ++y)
      for (int x = 0; x < _columns; ++x) {
        if (!_free[size_t(y * _columns + x)]) continue;
        _top[size_t(x)] = std::min(_top[size_t(x)], y);
        _bottom[size_t(x)] = y;
        _first[size_t(y)] = std::min(_first[size_t(y)], x);
        _last[size_t(y)] = x;
      }
    int n = 0;
    for (int y = 0; y < _rows; ++y)
      for (int x = 0; x < _columns; ++x) {
        if (!_free[size_t(y * _columns + x)]) continue;
        // In the order of DIRECTIONS, which the index d relies on. With rows 2, 3 and 4 of a
        // column free, up is clear from 2 and down from 4, while 3 has neither.
        const bool clear[4] = {_top[size_t(x)] == y, _bottom[size_t(x)] == y,
                               _first[size_t(y)] == x, _last[size_t(y)] == x};
        for (int d = 0; d < 4; ++d) {
          if (!clear[d]) continue;
          if (visit(Cell{x, y}, d)) return n + 1;
          ++n;
        }
      }
    return n;
  }

 private:
  int _columns, _rows;
  std::vector<uint8_t> _free;
  int _left;
  std::vector<int> _top, _bottom, _first, _last;
};

// One tiling, the pieces in the order they were made; empty when an attempt runs out of options.
std::vector<PiecePtr> make_tiling(int columns, int rows, engine::Random& random) {
  Tiling grid(columns, rows);
  std::vector<PiecePtr> pieces;
  std::vector<Cell> path;
  while (grid.left() > 0) {
    // This pass only counts; the second one walks to the chosen option. The grid must not change
    // between them, or the pick would point at another option.
    const int count = grid.for_each_option([](Cell, int) { return false; });
    if (count == 0) return {};
    const int pick = int(random.below(uint64_t(count)));
    Cell head;
    Cell direction;
    int seen = 0;
    grid.for_each_option([&](Cell c, int d) {
      // A pick of 3 passes over options 0, 1 and 2 and stops at the fourth.
      if (seen++ < pick) return false;
      head = c;
      direction = ArrowGenerator::DIRECTIONS[size_t(d)];
      return true;
    });
    grid.assign(head);
    // The head is already assigned, so it is added back: with 2 positions left the longest is
    // min(5, 3) = 3 and the target falls between 1 and 3.
    const int longest = std::min(ArrowGenerator::MAX_LENGTH, grid.left() + 1);
    const int target = 1 + int(random.below(uint64_t(longest)));
    path.assign(1, head);
    const Cell ahead = head + direction;
    while (int(path.size()) < target) {
      Cell options[4];
      int n = 0;
      for (Cell step : ArrowGenerator::DIRECTIONS) {
        const Cell c = path.back() + step;
        if (grid.is_free(c) && c != ahead) options[n++] = c;
      }
      // A body that is boxed in stays shorter than its target.
      if (n == 0) break;
      const Cell next = options[random.below(uint64_t(n))];
      path.push_back(next);
      grid.assign(next);
    }
    pieces.push_back(std::make_shared<ArrowPieceData>(path, direction));
  }
  return pieces;
}

}  // namespace

uint64_t ArrowGenerator::clock_seed(double seconds) {
  const double us = seconds * 1e6;
  // The range test also turns away NaN and keeps the cast defined. Half a microsecond is cut to 0
  // and so becomes 1.
  const uint64_t seed = us > 0 && us < 1.8e19 ? uint64_t(us) : 0;
  return seed == 0 ? 1 : seed;
}

ArrowPuzzle ArrowGenerator::generate(int columns, int rows, uint64_t seed_value,
                                     engine::Random* shuffle, Stats* stats) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  engine::Random random(seed_value);
  for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
    if (stats) stats->attempts = attempt;
    std::vector<PiecePtr> pieces = make_tiling(columns, rows, random);
    // No pieces means a failed attempt, except on a grid without cells, where it is the right
    // answer.
    if (pieces.empty() && columns * rows > 0) continue;
    if (shuffle) shuffle->shuffle(pieces);
    ArrowPuzzle puzzle(columns, rows, std::move(pieces));
    if (ArrowSolver::is_solvable(puzzle)) return puzzle;
  }
  engine::log_error("Could not generate a solvable Arrow puzzle for size %dx%d", columns, rows);
  return ArrowPuzzle(columns, rows, {});
}

}  // namespace app

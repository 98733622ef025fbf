/*
 * Searches Sudoku grids with bit masks. Filling and counting both load a grid into a Masks, refuse
 * it when its digits already clash, then recurse with set and clear on that one object, so backing
 * out of a dead end needs no copy. generate_solution seeds the diagonal boxes and lets the filler
 * finish; generate_puzzle blanks cells of a finished grid and asks the counter after each blank
 * whether one solution is left. Randomness enters only through the shuffles, so the same random
 * state and arguments give the same uncancelled result.
 */
#include "game/g_sudoku/sudoku_generator.h"

#include <bit>
#include <numeric>

namespace app {

namespace {

// Nine low bits, one for each digit. candidates() needs it because ~ also sets the bits above
// them.
constexpr uint16_t kAll = 0x1FF;

// The used digits of every row, column and box as bit masks (bit d-1 for digit d), and the empty
// cells in row-major order: the whole state of a search, on the stack.
struct Masks {
  std::array<uint16_t, 9> rows{}, cols{}, boxes{};
  std::array<int8_t, 81> cells{};
  // The list keeps its entries during a search: count_from skips those whose cell is filled by
  // now, and fill_from walks it by index.
  std::array<uint8_t, 81> empty{};
  int empty_count = 0;

  explicit Masks(const SudokuGrid& grid) {
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        const int v = grid[size_t(r)][size_t(c)];
        cells[size_t(r * 9 + c)] = int8_t(v);
        if (v > 0)
          set(r * 9 + c, v);
        else
          empty[size_t(empty_count++)] = uint8_t(r * 9 + c);
      }
  }
  // False when the filled cells already clash.
  bool consistent(const SudokuGrid& grid) const {
    // Fresh masks, because the members already hold this grid's digits and every filled cell would
    // clash with itself.
    std::array<uint16_t, 9> rs{}, cs{}, bs{};
    for (int r = 0; r < 9; ++r)
      for (int c = 0; c < 9; ++c) {
        const int v = grid[size_t(r)][size_t(c)];
        if (v <= 0) continue;
        const uint16_t bit = uint16_t(1u << (v - 1));
        const size_t b = size_t(SudokuGenerator::box_of(r, c));
        if ((rs[size_t(r)] | cs[size_t(c)] | bs[b]) & bit) return false;
        rs[size_t(r)] |= bit;
        cs[size_t(c)] |= bit;
        bs[b] |= bit;
      }
    return true;
  }
  // With 1 and 2 in the row, 3 in the column and 9 in the box, the union is 0x107 and the result
  // 0xF8: digits 4 to 8.
  uint16_t candidates(int cell) const {
    const int r = cell / 9, c = cell % 9;
    return uint16_t(
        ~(rows[size_t(r)] | cols[size_t(c)] | boxes[size_t(SudokuGenerator::box_of(r, c))]) & kAll);
  }
  void set(int cell, int v) {
    const int r = cell / 9, c = cell % 9;
    const uint16_t bit = uint16_t(1u << (v - 1));
    rows[size_t(r)] |= bit;
    cols[size_t(c)] |= bit;
    boxes[size_t(SudokuGenerator::box_of(r, c))] |= bit;
    cells[size_t(cell)] = int8_t(v);
  }
  // Undoes set() exactly, but only for a digit that came from candidates(): no other cell of the
  // row, column or box holds it then, so dropping the bit loses nothing.
  void clear(int cell, int v) {
    const int r = cell / 9, c = cell % 9;
    const uint16_t bit = uint16_t(~(1u << (v - 1)));
    rows[size_t(r)] &= bit;
    cols[size_t(c)] &= bit;
    boxes[size_t(SudokuGenerator::box_of(r, c))] &= bit;
    cells[size_t(cell)] = 0;
  }
};

bool cancelled(const engine::CancelToken* cancel) {
  return cancel && cancel->is_cancelled();
}

// Counts completions up to `limit`, adding to `count`.
void count_from(Masks& m, int limit, int& count, const engine::CancelToken* cancel) {
  // Asked at every level, so that a long count ends soon after a cancel.
  if (cancelled(cancel)) return;
  int best = -1;
  // One more than the most candidates a cell can have, so the first open cell is always taken.
  int best_n = 10;
  uint16_t best_cands = 0;
  for (int i = 0; i < m.empty_count; ++i) {
    const int cell = m.empty[size_t(i)];
    if (m.cells[size_t(cell)] != 0) continue;
    const uint16_t cands = m.candidates(cell);
    const int n = std::popcount(cands);
    // An open cell without candidates kills the whole branch, whatever the other cells allow.
    if (n == 0) return;
    if (n < best_n) {
      best_n = n;
      best = cell;
      best_cands = cands;
    }
  }
  if (best < 0) {
    ++count;
    return;
  }
  // Each step drops the lowest set bit: 0b10100 tries digit 3, becomes 0b10000, tries 5 and ends
  // at 0. The count test stops the remaining siblings at every level once the limit is reached.
  for (uint16_t rest = best_cands; rest && count < limit; rest &= uint16_t(rest - 1)) {
    const int v = std::countr_zero(rest) + 1;
    m.set(best, v);
    count_from(m, limit, count, cancel);
    m.clear(best, v);
  }
}

// The first completion in row-major order with ascending digits, from the i-th empty cell on.
bool fill_from(Masks& m, int i) {
  if (i == m.empty_count) return true;
  const int cell = m.empty[size_t(i)];
  for (uint16_t rest = m.candidates(cell); rest; rest &= uint16_t(rest - 1)) {
    const int v = std::countr_zero(rest) + 1;
    m.set(cell, v);
    // Returns without clear(), so that the finished digits stay in m.cells for fill_remaining to
    // copy out.
    if (fill_from(m, i + 1)) return true;
    m.clear(cell, v);
  }
  return false;
}

}  // namespace

// One loop walks all three units, k being the column, the row and the place in the box. The cell
// itself is left out, so the test serves a digit already placed as well as one being tried.
bool SudokuGenerator::is_value_valid(const SudokuGrid& grid, int row, int col, int value) {
  const int br = row / 3 * 3, bc = col / 3 * 3;
  for (int k = 0; k < 9; ++k) {
    if (k != col && grid[size_t(row)][size_t(k)] == value) return false;
    if (k != row && grid[size_t(k)][size_t(col)] == value) return false;
    const int r = br + k / 3, c = bc + k % 3;
    if ((r != row || c != col) && grid[size_t(r)][size_t(c)] == value) return false;
  }
  return true;
}

bool SudokuGenerator::is_solved_grid(const SudokuGrid& grid) {
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) {
      const int v = grid[size_t(r)][size_t(c)];
      if (v < 1 || v > 9 || !is_value_valid(grid, r, c, v)) return false;
    }
  return true;
}

bool SudokuGenerator::fill_remaining(SudokuGrid& grid) {
  Masks m(grid);
  // The clash test must come first: a repeated digit merges into a single mask bit, and fill_from
  // would not notice it.
  if (!m.consistent(grid) || !fill_from(m, 0)) return false;
  for (int cell = 0; cell < CELL_COUNT; ++cell)
    grid[size_t(cell / 9)][size_t(cell % 9)] = m.cells[size_t(cell)];
  return true;
}

SudokuGrid SudokuGenerator::generate_solution(engine::Random& random) {
  SudokuGrid grid{};
  // Box d starts at row and column 3d: d = 1 with k = 5 lands on row 4, column 5.
  for (int d = 0; d < 3; ++d) {
    std::array<int, 9> digits{};
    std::iota(digits.begin(), digits.end(), 1);
    random.shuffle(digits.begin(), digits.end());
    // Handed out from the end of the shuffled list.
    for (int k = 0; k < 9; ++k)
      grid[size_t(d * 3 + k / 3)][size_t(d * 3 + k % 3)] = digits[size_t(8 - k)];
  }
  // Three boxes that share no row or column always complete.
  fill_remaining(grid);
  return grid;
}

int SudokuGenerator::count_solutions(const SudokuGrid& grid, int limit,
                                     const engine::CancelToken* cancel) {
  Masks m(grid);
  if (!m.consistent(grid)) return 0;
  int count = 0;
  count_from(m, limit, count, cancel);
  return count;
}

SudokuGrid SudokuGenerator::generate_puzzle(const SudokuGrid& solution, int removal_count,
                                            engine::Random& random, const Progress& progressed,
                                            const engine::CancelToken* cancel) {
  SudokuGrid puzzle = solution;
  std::array<int, CELL_COUNT> cells{};
  std::iota(cells.begin(), cells.end(), 0);
  random.shuffle(cells.begin(), cells.end());
  int removed = 0;
  for (int i = 0; i < CELL_COUNT && removed < removal_count;) {
    if (cancelled(cancel)) return puzzle;
    int& slot = puzzle[size_t(cells[size_t(i)] / 9)][size_t(cells[size_t(i)] % 9)];
    const int digit = slot;
    slot = 0;
    // A limit of 2 is enough, since a second solution already proves the blank ambiguous.
    if (count_solutions(puzzle, 2, cancel) == 1) {
      if (++removed == removal_count) break;
    } else {
      // The cell is not tried again later: further blanks can only add solutions, so it would fail
      // again.
      slot = digit;
    }
    // The cancel may have come during the count, whose result then proves nothing, so the cell is
    // not reported.
    if (cancelled(cancel)) return puzzle;
    ++i;
    if (progressed) progressed(i);
  }
  if (progressed) progressed(removal_count);
  return puzzle;
}

}  // namespace app

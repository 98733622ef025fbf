/*
 * Holds the state of a field and decides each move on it, without any drawing or timing; the
 * functions at the end work out sizes, limits and rewards. Every cell has a value, either the mine
 * marker or the number of mines around it, and a separate cover state. A game runs from reset()
 * through place_mines() to presses, chords and flags. Once a mine is opened, presses and chords
 * are refused until revive() or a reset. An opening also leaves its walk behind for the caller to
 * animate.
 */
#include "game/g_minesweeper/ms_rules.h"

#include <algorithm>
#include <cmath>

namespace app {

void MsField::reset(int row_count, int mine_count) {
  _rows = std::max(row_count, 0);
  // Never more mines than cells, which is what lets the drawing loop in place_mines() end.
  _mines = std::clamp(mine_count, 0, cell_count());
  _flags = 0;
  _lost = -1;
  _first_press_done = false;
  _values.assign(size_t(cell_count()), 0);
  _covers.assign(size_t(cell_count()), Cover::COVERED);
  _walk.clear();
  _layer_ends.clear();
  _cleared_flags = 0;
}

void MsField::place_mines(engine::Random& random) {
  const int n = cell_count();
  int placed = 0;
  // Mines put down beforehand with add_mine() count towards the total, and only the rest are
  // drawn.
  for (int c = 0; c < n; ++c) placed += is_mine(c) ? 1 : 0;
  while (placed < _mines) {
    const int row = int(random.below(uint64_t(_rows)));
    const int col = int(random.below(COL_COUNT));
    const int c = cell(row, col);
    // A cell drawn twice is drawn again without counting. The numbers wait until all mines lie, as
    // each one depends on its neighbours.
    if (is_mine(c)) continue;
    _values[size_t(c)] = MINE_VALUE;
    ++placed;
  }
  for (int c = 0; c < n; ++c)
    if (!is_mine(c)) _values[size_t(c)] = int8_t(count_around(c));
}

MsField::Neighbours MsField::neighbours(int c) const {
  Neighbours out;
  const int row = row_of(c), col = col_of(c);
  for (size_t i = 0; i < DROW.size(); ++i) {
    const int r = row + DROW[i], k = col + DCOL[i];
    // The check is made on row and column, so a cell at the right edge never gets a neighbour from
    // the left edge of another row.
    if (contains(r, k)) out.cells[size_t(out.count++)] = cell(r, k);
  }
  return out;
}

int MsField::count_around(int c) const {
  const Neighbours around = neighbours(c);
  int n = 0;
  for (int i = 0; i < around.count; ++i) n += is_mine(around.cells[size_t(i)]) ? 1 : 0;
  return n;
}

void MsField::_bump_around(int c, int by) {
  const Neighbours around = neighbours(c);
  for (int i = 0; i < around.count; ++i) {
    const int o = around.cells[size_t(i)];
    // A mine's value is a marker, not a count, and must not be shifted.
    if (!is_mine(o)) _values[size_t(o)] = int8_t(_values[size_t(o)] + by);
  }
}

bool MsField::add_mine(int c) {
  if (c < 0 || c >= cell_count() || is_mine(c)) return false;
  _values[size_t(c)] = MINE_VALUE;
  _bump_around(c, 1);
  return true;
}

bool MsField::remove_mine(int c) {
  if (c < 0 || c >= cell_count() || !is_mine(c)) return false;
  _bump_around(c, -1);
  _values[size_t(c)] = 0;
  // The cell's own number was lost when it became a mine, so it is counted afresh: with two mines
  // beside it, it becomes 2.
  _values[size_t(c)] = int8_t(count_around(c));
  return true;
}

bool MsField::_in_block(int c, int centre) const {
  return std::abs(row_of(c) - row_of(centre)) <= 1 && std::abs(col_of(c) - col_of(centre)) <= 1;
}

// Moves the mines out of the pressed cell and those around it, so that the first press can open an
// area. Each goes to the first outside cell with value 0, or failing that to the first outside
// cell without a mine. The values are read anew for each mine, because every move changes the
// numbers around it.
bool MsField::relocate_block(int centre) {
  bool moved = false;
  const int n = cell_count();
  const int row = row_of(centre), col = col_of(centre);
  for (int r = row - 1; r <= row + 1; ++r) {
    for (int k = col - 1; k <= col + 1; ++k) {
      if (!contains(r, k) || !is_mine(cell(r, k))) continue;
      // Targets lie outside the block, so no mine comes back next to the press and the rule
      // ends after one pass.
      int target = -1;
      for (int c = 0; c < n && target < 0; ++c)
        if (!_in_block(c, centre) && value(c) == 0) target = c;
      for (int c = 0; c < n && target < 0; ++c)
        if (!_in_block(c, centre) && !is_mine(c)) target = c;
      // On a crowded field there may be no room outside. The mine then stays, and the first press
      // can still meet a number or a mine.
      if (target < 0) continue;
      add_mine(target);
      remove_mine(cell(r, k));
      moved = true;
    }
  }
  return moved;
}

MsField::Press MsField::press(int c) {
  // A flagged cell is not COVERED, so its flag must come off before it can be pressed. An ignored
  // press does not use up the first one.
  if (c < 0 || c >= cell_count() || cover(c) != Cover::COVERED || _lost >= 0) return Press::IGNORED;
  if (!_first_press_done && value(c) != 0) relocate_block(c);
  _first_press_done = true;
  if (value(c) != 0) {
    _covers[size_t(c)] = Cover::OPEN;
    // Neither a number nor a mine touches the walk, so walk(), its layer ends and the cleared flag
    // count describe a press only after OPENING.
    if (!is_mine(c)) return Press::NUMBER;
    _lost = c;
    return Press::MINE;
  }
  // The breadth-first walk in layers; each cell joins once.
  _walk.clear();
  _layer_ends.clear();
  _joined.assign(size_t(cell_count()), 0);
  _cleared_flags = 0;
  _walk.push_back(c);
  _joined[size_t(c)] = 1;
  size_t begin = 0;
  while (begin < _walk.size()) {
    // The end is fixed before the pass; cells added during it form the next layer. An inner cell
    // ringed by eight numbers gives the layer ends 1 and 9.
    const size_t end = _walk.size();
    for (size_t i = begin; i < end; ++i) {
      const int at = _walk[i];
      // An opening takes flags off the cells it reaches and returns them to the player's stock.
      if (_covers[size_t(at)] == Cover::FLAGGED) {
        --_flags;
        ++_cleared_flags;
      }
      _covers[size_t(at)] = Cover::OPEN;
      // A number is opened but does not spread further.
      if (value(at) != 0) continue;
      const Neighbours around = neighbours(at);
      for (int j = 0; j < around.count; ++j) {
        const int o = around.cells[size_t(j)];
        // Cells opened earlier are not filtered out, so the walk may hold some whose covers are
        // already flat.
        if (_joined[size_t(o)] || is_mine(o)) continue;
        _joined[size_t(o)] = 1;
        _walk.push_back(o);
      }
    }
    _layer_ends.push_back(int(end));
    begin = end;
  }
  return Press::OPENING;
}

MsField::Chord MsField::chord(int c) {
  Chord out;
  if (c < 0 || c >= cell_count() || cover(c) != Cover::OPEN || _lost >= 0) return out;
  const Neighbours around = neighbours(c);
  int flags = 0;
  for (int i = 0; i < around.count; ++i) flags += has_flag(around.cells[size_t(i)]) ? 1 : 0;
  // The flags must match the number exactly, whether or not they sit on mines. A 1 with its only
  // flag on the wrong neighbour passes here and loses below.
  if (flags != value(c)) return out;
  for (int i = 0; i < around.count; ++i) {
    const int o = around.cells[size_t(i)];
    if (cover(o) != Cover::COVERED) continue;
    // One unflagged mine decides the chord: it alone is opened, and the cells gathered so far are
    // dropped.
    if (is_mine(o)) {
      _covers[size_t(o)] = Cover::OPEN;
      _lost = o;
      out.kind = Chord::LOSE;
      out.cells = {};
      out.cells.cells[0] = o;
      out.cells.count = 1;
      return out;
    }
    // Only gathered, not opened; the caller presses these one by one.
    out.cells.cells[size_t(out.cells.count++)] = o;
  }
  out.kind = out.cells.count > 0 ? Chord::PRESS : Chord::NONE;
  return out;
}

bool MsField::set_flag(int c, bool flag) {
  if (c < 0 || c >= cell_count() || cover(c) == Cover::OPEN) return false;
  // Asking for the state a cell already has returns false, just like a refusal, so the flag count
  // cannot drift.
  if (flag == has_flag(c)) return false;
  if (flag) {
    if (remaining_flag_count() == 0) return false;
    _covers[size_t(c)] = Cover::FLAGGED;
    ++_flags;
  } else {
    _covers[size_t(c)] = Cover::COVERED;
    --_flags;
  }
  return true;
}

bool MsField::revive() {
  if (_lost < 0) return false;
  // The mine stays where it was and can be hit again; the numbers need no change.
  _covers[size_t(_lost)] = Cover::COVERED;
  _lost = -1;
  return true;
}

// Flags play no part: a win needs every cell without a mine open and every mine still unopened.
// After a hit one mine is open, so the count falls short until revive().
bool MsField::is_won() const {
  int covered = 0;
  for (int c = 0; c < cell_count(); ++c) {
    if (cover(c) == Cover::OPEN) continue;
    if (!is_mine(c)) return false;
    ++covered;
  }
  return covered == _mines;
}

namespace ms_tables {

// A hair above the product, so that 13 x 13 x 0.1 and its like are not cut one short by the
// binary fractions.
constexpr double kEpsilon = 1e-9;

// Rounds down: 13 rows at 0.1 give 16.9 and so 16 mines.
int mines_for(int rows, double ratio) {
  return int(std::floor(double(rows) * MsField::COL_COUNT * ratio + kEpsilon));
}

Size normal_size(int difficulty, int max_rows, int min_rows, const std::array<double, 3>& ratios) {
  const int d = std::clamp(difficulty, 0, 2);
  // With 13 to 23 rows and ratios 0.1, 0.15 and 0.2 the sizes are 13 rows with 16 mines, 18 with
  // 35 and 23 with 59.
  const int rows = d == 0 ? min_rows : d == 1 ? (min_rows + max_rows) / 2 : max_rows;
  return {rows, mines_for(rows, ratios[size_t(d)])};
}

int max_mines(int rows, double ratio) {
  // Rounds to the nearest mine, unlike mines_for(), so the result can lie slightly above the
  // ratio.
  return int(std::floor(double(rows) * MsField::COL_COUNT * ratio + 0.5 + kEpsilon));
}

int min_slider_rows(int row_limit) {
  // Follows the limit below five rows, so the minimum never exceeds it.
  return std::min(5, row_limit);
}

int row_limit(float usable_height) {
  // One row fewer than fits, but at least one: a height of 9.5 pitches gives 8.
  return std::max(1, int(std::floor(usable_height / ROW_PITCH)) - 1);
}

double reward_coins(int rows, int mines) {
  const int cells = rows * MsField::COL_COUNT;
  if (cells <= 0) return MIN_COINS;
  // The share of MAX_MINE_RATIO reached sets the place between the lowest and highest reward, so
  // half that density pays the midpoint. The clamp catches a count that max_mines() rounded up.
  const double d = std::clamp(double(mines) / cells / MAX_MINE_RATIO, 0.0, 1.0);
  return MIN_COINS + d * (MAX_COINS - MIN_COINS);
}

int reward_pulls(double coins) {
  // One pull for each full 20 coins: 45 give 2, 19 give none.
  return int(std::floor(std::max(coins, 0.0) / 20.0));
}

}  // namespace ms_tables

}  // namespace app

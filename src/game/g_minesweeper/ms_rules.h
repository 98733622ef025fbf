#pragma once
// The rules of Minesweeper on a grid 13 cells wide: mine placement, neighbour counts, the
// first-press relocation, the layered opening walk, chording, the flag and free sets and the win
// test, plus the tables of board sizes, rewards and slider limits. Nothing here draws or waits:
// MsBoard animates what MsField decides. Cells go row by row: cell = row * 13 + column.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/util/random.h"

namespace app {

class MsField {
 public:
  static constexpr int COL_COUNT = 13;
  static constexpr int MINE_VALUE = 9;
  // The neighbour order of openings and chords: N, E, S, W, NE, SE, SW, NW.
  static constexpr std::array<int, 8> DROW{-1, 0, 1, 0, -1, 1, 1, -1};
  static constexpr std::array<int, 8> DCOL{0, 1, 0, -1, 1, 1, -1, -1};

  // COVERED cells form the free set, FLAGGED ones the flag set.
  enum class Cover : uint8_t { COVERED, FLAGGED, OPEN };
  enum class Press { IGNORED, NUMBER, MINE, OPENING };

  struct Neighbours {
    std::array<int, 8> cells{};
    int count = 0;
  };

  struct Chord {
    enum Kind { NONE, LOSE, PRESS } kind = NONE;
    // LOSE: the mine opened; PRESS: the covered, unflagged neighbours in order.
    Neighbours cells;
  };

  // Every cell 0 and covered, no mine yet; the counts are clamped to the grid.
  void reset(int row_count, int mine_count);
  // Draws mine_count mines, a row and a column each uniformly, again while the cell is a mine;
  // then every other cell takes its count.
  void place_mines(engine::Random& random);
  // Puts a mine on a cell and renews the counts around it (for set-ups and the first press);
  // false when it is one already.
  bool add_mine(int cell);
  bool remove_mine(int cell);

  int row_count() const { return _rows; }
  int cell_count() const { return _rows * COL_COUNT; }
  int mine_count() const { return _mines; }
  int value(int cell) const { return _values[size_t(cell)]; }
  bool is_mine(int cell) const { return value(cell) == MINE_VALUE; }
  Cover cover(int cell) const { return _covers[size_t(cell)]; }
  bool has_flag(int cell) const { return cover(cell) == Cover::FLAGGED; }
  int flag_count() const { return _flags; }
  int remaining_flag_count() const { return _mines > _flags ? _mines - _flags : 0; }
  bool first_press_done() const { return _first_press_done; }
  int lost_cell() const { return _lost; }
  bool contains(int row, int col) const {
    return row >= 0 && row < _rows && col >= 0 && col < COL_COUNT;
  }
  static constexpr int cell(int row, int col) { return row * COL_COUNT + col; }
  static constexpr int row_of(int cell) { return cell / COL_COUNT; }
  static constexpr int col_of(int cell) { return cell % COL_COUNT; }
  Neighbours neighbours(int cell) const;
  // Mines among the cell's neighbours on the board.
  int count_around(int cell) const;

  // The first-press rule: each mine of the cell's 3 x 3 block, in row-major order, moves to the
  // first cell outside the block that holds 0 at that moment, else to the first one outside it
  // that is not a mine; with neither it stays. Returns whether any mine moved.
  bool relocate_block(int cell);

  // A press on a covered, unflagged cell. The game's first press applies the first-press rule
  // when the cell is not 0. NUMBER and MINE open the cell alone (MINE makes it the lost cell);
  // OPENING runs the walk (walk(), layer_ends(), cleared_flag_count()). Flagged or open cells,
  // and any press after a loss, are IGNORED.
  Press press(int cell);
  // The cells of the last opening, layer by layer; layer i ends before layer_ends()[i].
  const std::vector<int>& walk() const { return _walk; }
  const std::vector<int>& layer_ends() const { return _layer_ends; }
  int cleared_flag_count() const { return _cleared_flags; }

  // A press on an open number: NONE unless its flagged neighbours match its value; then LOSE
  // with the first covered unflagged mine (opened, made the lost cell), else PRESS.
  Chord chord(int cell);

  // Sets or clears a covered cell's flag; false when nothing changed (a flag with none left).
  bool set_flag(int cell, bool flag);
  // Covers the lost mine again; false without one.
  bool revive();
  // Every cell that is not a mine is open.
  bool is_won() const;

 private:
  bool _in_block(int cell, int centre) const;
  void _bump_around(int cell, int by);

  int _rows = 0;
  int _mines = 0;
  int _flags = 0;
  int _lost = -1;
  bool _first_press_done = false;
  std::vector<int8_t> _values;
  std::vector<Cover> _covers;
  // The walk's buffers: kept between games so an opening allocates nothing.
  std::vector<int> _walk;
  std::vector<int> _layer_ends;
  std::vector<uint8_t> _joined;
  int _cleared_flags = 0;
};

// Sizes, rewards and slider limits.
namespace ms_tables {

constexpr int MIN_ROW_COUNT = 13;
constexpr int MAX_ROW_COUNT = 23;
constexpr double MAX_MINE_RATIO = 0.3;
constexpr double MIN_COINS = 0;
constexpr double MAX_COINS = 40;
// A 48-pixel tile and 4 pixels of spacing.
constexpr float ROW_PITCH = 52;

struct Size {
  int rows = 0;
  int mines = 0;
};
// Mines per cell of easy, moderate and hard.
constexpr std::array<double, 3> MINE_RATIOS{0.1, 0.15, 0.2};
// The board of a difficulty (0 easy, 1 moderate, 2 hard) with the row limit R.
Size normal_size(int difficulty, int max_rows, int min_rows = MIN_ROW_COUNT,
                 const std::array<double, 3>& ratios = MINE_RATIOS);
// rows x 13 x ratio, cut down to a whole number.
int mines_for(int rows, double ratio);
// The mines slider's maximum: rows x 13 x ratio, halves rounded up.
int max_mines(int rows, double ratio = MAX_MINE_RATIO);
// The rows slider's minimum.
int min_slider_rows(int row_limit);
// Whole rows that fit in the usable height, less one, at least 1.
int row_limit(float usable_height);
// Coins of a win: a real number, floored when paid.
double reward_coins(int rows, int mines);
int reward_pulls(double coins);

}  // namespace ms_tables

}  // namespace app

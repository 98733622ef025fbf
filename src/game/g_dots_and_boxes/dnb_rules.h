#pragma once
// The position of a Dots and Boxes round, without any scene: a grid of boxes five wide and
// `row_count` high, its dots in (row_count + 1) × 6 dot cells. Dot cell (r, c) owns the line to
// its right (when c < 5) and the line below it (when r < row_count), and the box whose top-left
// corner it is (when both hold). A line is named by one index: (r × 6 + c) × 2 + direction.
// The animated board follows the steps below in the same order as the silent `play`/`revert`,
// so both keep the same position; the bot reads its line scores from here.
#include <array>
#include <vector>

#include "engine/util/ordered_set.h"
#include "game/game_values.h"
#include "game/player_utils.h"

namespace app {

class DnbRules {
 public:
  static constexpr int COL_COUNT = 5;
  static constexpr int DOT_COLS = COL_COUNT + 1;
  static constexpr int MIN_ROWS = 1;
  static constexpr int MAX_ROWS = 20;
  enum Direction { H = 0, V = 1 };
  struct Box {
    int row = -1;
    int col = -1;
    bool operator==(const Box&) const = default;
  };
  // Up to the two boxes beside a line.
  struct Boxes {
    std::array<Box, 2> at{};
    int count = 0;
    void add(Box b) { at[size_t(count++)] = b; }
    const Box* begin() const { return at.data(); }
    const Box* end() const { return at.data() + count; }
  };

  explicit DnbRules(int row_count = 5) { reset(row_count); }

  // A new round of `row_count` rows (clamped to MIN_ROWS..MAX_ROWS): every line free, no box
  // owned, P1 to move, scores 0.
  void reset(int row_count);

  int row_count() const { return _rows; }
  int dot_count() const { return (_rows + 1) * DOT_COLS; }
  int line_count() const { return 11 * _rows + 5; }
  int box_count() const { return COL_COUNT * _rows; }

  static constexpr int index(int row, int col, int direction) {
    return (row * DOT_COLS + col) * 2 + direction;
  }
  static constexpr int row_of(int line) { return line / 2 / DOT_COLS; }
  static constexpr int col_of(int line) { return line / 2 % DOT_COLS; }
  static constexpr int direction_of(int line) { return line % 2; }

  bool has_dot(int row, int col) const {
    return row >= 0 && row <= _rows && col >= 0 && col < DOT_COLS;
  }
  bool has_line(int row, int col, int direction) const;
  bool has_line(int line) const {
    return line >= 0 && has_line(row_of(line), col_of(line), direction_of(line));
  }
  bool has_box(int row, int col) const {
    return row >= 0 && row < _rows && col >= 0 && col < COL_COUNT;
  }

  // The seat that drew the line; NONE while free or when it does not exist.
  int line_player(int line) const { return has_line(line) ? _lines[size_t(line)] : Player::NONE; }
  bool is_drawn(int line) const { return line_player(line) != Player::NONE; }
  int box_player(int row, int col) const {
    return has_box(row, col) ? _boxes[size_t(row * COL_COUNT + col)] : Player::NONE;
  }
  const engine::OrderedSet<int>& free_lines() const { return _free; }
  bool can_play() const { return !_free.empty(); }

  // The boxes beside a line that exist: above then below (H), left then right (V).
  Boxes boxes_beside(int line) const;
  // How many of a box's four sides are drawn.
  int drawn_sides(int row, int col) const;

  // --- the steps of a play and a take-back ----------------------------------------------------
  // Draws a free line for `player`; false (nothing changes) when it is not free.
  bool take_line(int line, int player);
  // Frees a drawn line; false when it was free already.
  bool give_line(int line);
  // The unowned boxes beside the line whose four sides are drawn.
  Boxes closed_by(int line) const;
  void set_box_player(Box box, int player);
  // Score keeping for one box changing hands.
  void count_change(int from, int to);
  void pass_turn() { current_player = PlayerUtils::swap(current_player); }

  // --- silent play (tests, the bot's look-ups) ------------------------------------------------
  // Draws the line for current_player, gives it the boxes it closes and passes the turn when
  // it closes none; the boxes it closed.
  Boxes play(int line);
  // Takes the newest line back: its boxes go back to unowned, and the turn goes back when
  // none was owned.
  void revert(int line);

  // P1 with more boxes, else P2 (equal scores give P2 the win).
  int winner() const { return score_p1 > score_p2 ? Player::P1 : Player::P2; }

  // --- the bot's line scores (of a free line) -------------------------------------------------
  // How many boxes the line would complete (0 to 2).
  int moderate_score(int line) const;
  // Completing a box scores, leaving a box with three sides costs: 10 for completing one box
  // while giving the other its third side, else the sum of the signs of the two sides (-2..2).
  int hard_score(int line) const;

  int current_player = Player::P1;
  int score_p1 = 0;
  int score_p2 = 0;

 private:
  // The drawn lines among a box's sides other than `line` (0 when the box does not exist).
  int _drawn_others(Box box, int line) const;

  int _rows = 5;
  std::vector<int> _lines;
  std::vector<int> _boxes;
  engine::OrderedSet<int> _free;
};

}  // namespace app

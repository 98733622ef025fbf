/*
 * Holds a round as flat arrays of line and box owners, with `_free` mirroring the lines not yet
 * drawn. `take_line` and `give_line` change `_lines` and `_free` together, and the other methods
 * rely on the two agreeing. `play` and `revert` chain the small steps: the line changes first,
 * then box owners and scores, then the turn. The line scores for the bot only read this state.
 */
#include "game/g_dots_and_boxes/dnb_rules.h"

#include <algorithm>

namespace app {

void DnbRules::reset(int row_count) {
  _rows = std::clamp(row_count, MIN_ROWS, MAX_ROWS);
  // Two slots per dot cell, even where the right or bottom edge has no line, so an index needs no
  // translation. Five rows give 36 dots and 72 slots for 60 real lines; `has_line` screens out the
  // rest.
  _lines.assign(size_t(dot_count() * 2), Player::NONE);
  _boxes.assign(size_t(box_count()), Player::NONE);
  _free.clear();
  for (int r = 0; r <= _rows; ++r)
    for (int c = 0; c < DOT_COLS; ++c) {
      if (has_line(r, c, H)) _free.add(index(r, c, H));
      if (has_line(r, c, V)) _free.add(index(r, c, V));
    }
  current_player = Player::P1;
  score_p1 = score_p2 = 0;
}

bool DnbRules::has_line(int row, int col, int direction) const {
  if (!has_dot(row, col)) return false;
  if (direction == H) return col < COL_COUNT;
  if (direction == V) return row < _rows;
  return false;
}

// A line on the edge has one box: `index(0, 2, H)` is 4 and yields only box (0, 2), as there is no
// row above.
DnbRules::Boxes DnbRules::boxes_beside(int line) const {
  Boxes out;
  if (!has_line(line)) return out;
  const int r = row_of(line), c = col_of(line);
  if (direction_of(line) == H) {
    if (r > 0) out.add({r - 1, c});
    if (r < _rows) out.add({r, c});
  } else {
    if (c > 0) out.add({r, c - 1});
    if (c < COL_COUNT) out.add({r, c});
  }
  return out;
}

int DnbRules::drawn_sides(int row, int col) const {
  if (!has_box(row, col)) return 0;
  // The bottom side belongs to the dot cell below and the right side to the dot cell to the right.
  return int(is_drawn(index(row, col, H))) + int(is_drawn(index(row + 1, col, H))) +
         int(is_drawn(index(row, col, V))) + int(is_drawn(index(row, col + 1, V)));
}

// Leaving `line` out gives the same count whether it is drawn or free. The box must exist and lie
// beside `line`.
int DnbRules::_drawn_others(Box box, int line) const {
  return drawn_sides(box.row, box.col) - int(is_drawn(line));
}

bool DnbRules::take_line(int line, int player) {
  // `_free` holds only existing lines, so a failed erase rejects drawn and invalid indices alike
  // before `_lines` is touched.
  if (!_free.erase(line)) return false;
  _lines[size_t(line)] = player;
  return true;
}

bool DnbRules::give_line(int line) {
  if (!has_line(line) || _free.has(line)) return false;
  _free.add(line);
  _lines[size_t(line)] = Player::NONE;
  return true;
}

// Call it after the line is taken and before owners are set, since owned boxes are skipped.
DnbRules::Boxes DnbRules::closed_by(int line) const {
  Boxes out;
  for (const Box& b : boxes_beside(line))
    if (drawn_sides(b.row, b.col) == 4 && box_player(b.row, b.col) == Player::NONE) out.add(b);
  return out;
}

void DnbRules::set_box_player(Box box, int player) {
  if (has_box(box.row, box.col)) _boxes[size_t(box.row * COL_COUNT + box.col)] = player;
}

void DnbRules::count_change(int from, int to) {
  if (to == Player::NONE) {
    if (from == Player::P1) --score_p1;
    if (from == Player::P2) --score_p2;
    return;
  }
  if (to == Player::P1) ++score_p1;
  if (to == Player::P2) ++score_p2;
}

DnbRules::Boxes DnbRules::play(int line) {
  // A refused line also returns no boxes, but unlike a line that closes none it leaves the turn
  // alone.
  if (!take_line(line, current_player)) return {};
  const Boxes closed = closed_by(line);
  for (const Box& b : closed) {
    set_box_player(b, current_player);
    count_change(Player::NONE, current_player);
  }
  if (closed.count == 0) pass_turn();
  return closed;
}

// Works only for the newest line: an owned box beside it has all four sides drawn, so this line
// must have closed it and the turn did not pass. With an older line that inference fails.
void DnbRules::revert(int line) {
  if (!give_line(line)) return;
  bool owned = false;
  for (const Box& b : boxes_beside(line)) {
    const int owner = box_player(b.row, b.col);
    if (owner == Player::NONE) continue;
    owned = true;
    set_box_player(b, Player::NONE);
    count_change(owner, Player::NONE);
  }
  if (!owned) pass_turn();
}

int DnbRules::moderate_score(int line) const {
  int n = 0;
  for (const Box& b : boxes_beside(line))
    if (_drawn_others(b, line) == 3) ++n;
  return n;
}

int DnbRules::hard_score(int line) const {
  // The sides in order: a missing box counts 0 drawn lines.
  std::array<int, 2> side{0, 0};
  if (has_line(line)) {
    const int r = row_of(line), c = col_of(line);
    const bool h = direction_of(line) == H;
    const std::array<Box, 2> at = h ? std::array<Box, 2>{Box{r - 1, c}, Box{r, c}}
                                    : std::array<Box, 2>{Box{r, c - 1}, Box{r, c}};
    for (size_t k = 0; k < 2; ++k) {
      if (!has_box(at[k].row, at[k].col)) continue;
      const int drawn = _drawn_others(at[k], line);
      side[k] = drawn == 2 ? -10 : drawn == 3 ? 10 : 0;
    }
  }
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  // Opposite signs mean one box is completed and the other gets its third side: 10 and -10 give
  // 10. Otherwise only signs add up: 10 and 10 give 2, -10 and 0 give -1.
  if (sign(side[0]) * sign(side[1]) < 0) return std::max(side[0], side[1]);
  return sign(side[0]) + sign(side[1]);
}

}  // namespace app

/*
 * Keeps a Gomoku position and scores it without rescanning the board after each stone. Lines long
 * enough to win are built once, together with an index from each cell to the lines through it. A
 * changed cell goes through set_player, which rescores those lines and adds the difference to a
 * running sum for each seat; evaluate just weighs the two sums. Code that writes _cells in another
 * way must bring _line_scores and _sums into step itself, as reset does.
 */
#include "game/g_gomoku/gomoku_rules.h"

#include "game/player_utils.h"

namespace app {

namespace {

// For each cell, the lines through it (a row, a column, up to two diagonals); -1 pads.
struct LineIndex {
  std::array<std::array<int, 4>, GomokuRules::CELL_COUNT> of_cell;
  LineIndex() {
    for (auto& a : of_cell) a.fill(-1);
    const auto& lines = GomokuRules::lines();
    for (int l = 0; l < int(lines.size()); ++l) {
      for (int cell : lines[size_t(l)]) {
        // Slots fill from the front, so the first -1 ends a cell's list and _rescore may stop
        // there. Corner (0, 0) has three lines, since its other diagonal is a single cell.
        for (int& slot : of_cell[size_t(cell)]) {
          if (slot < 0) {
            slot = l;
            break;
          }
        }
      }
    }
  }
};

const LineIndex& line_index() {
  static const LineIndex index;
  return index;
}

std::vector<GomokuRules::Line> build_lines() {
  using R = GomokuRules;
  std::vector<R::Line> out;
  auto walk = [&](int row, int col, int row_step, int col_step) {
    R::Line line;
    for (int r = row, c = col; R::is_cell_valid(r, c); r += row_step, c += col_step)
      line.push_back(R::index(r, c));
    // Diagonals too short for a win are dropped. On 13 × 13 with five to win, 17 of the 25 in each
    // direction remain, which makes 60 lines with the rows and columns.
    if (int(line.size()) >= R::WIN_CONDITION) out.push_back(std::move(line));
  };
  for (int r = 0; r < R::ROW_COUNT; ++r) walk(r, 0, 0, 1);
  for (int c = 0; c < R::COL_COUNT; ++c) walk(0, c, 1, 0);
  // Down-right: from the first column, then from the first row right of the corner.
  for (int r = 0; r < R::ROW_COUNT; ++r) walk(r, 0, 1, 1);
  // Starting at column 1 avoids adding the corner's diagonal a second time, which would count its
  // runs twice.
  for (int c = 1; c < R::COL_COUNT; ++c) walk(0, c, 1, 1);
  // Up-right: from the first column, then from the last row right of the corner.
  for (int r = 0; r < R::ROW_COUNT; ++r) walk(r, 0, -1, 1);
  for (int c = 1; c < R::COL_COUNT; ++c) walk(R::ROW_COUNT - 1, c, -1, 1);
  return out;
}

int seat_slot(int seat) {
  return seat == Player::P2 ? 1 : 0;
}

// line_score for both seats in one walk: {P1's, P2's}.
std::array<int64_t, 2> score_both(const GomokuRules::Line& line,
                                  const std::array<uint8_t, GomokuRules::CELL_COUNT>& cells) {
  std::array<int64_t, 2> score{0, 0};
  int seat = Player::NONE, run = 0, open = 0;
  const size_t n = line.size();
  for (size_t i = 0; i <= n; ++i) {
    // Past the end: a position of neither seat's stone that is never open.
    const int v = i < n ? cells[size_t(line[i])] : -1;
    if (run > 0 && v == seat) {
      ++run;
      continue;
    }
    // A run is scored when something other than its own stone follows. Three stones with a free
    // cell on both sides enter with open = 1 and get 1 more here, so they score 5000; with the
    // board's edge on one side they score 500.
    if (run > 0) {
      score[size_t(seat_slot(seat))] +=
          GomokuRules::pattern_score(run, open + (v == Player::NONE ? 1 : 0));
      run = 0;
    }
    if (v == Player::P1 || v == Player::P2) {
      seat = v;
      run = 1;
      // A run that starts right after the other seat's stone, or at the line's start, is closed on
      // that side.
      open = (i > 0 && cells[size_t(line[i - 1])] == Player::NONE) ? 1 : 0;
    }
  }
  return score;
}

}  // namespace

const std::vector<GomokuRules::Line>& GomokuRules::lines() {
  static const std::vector<Line> all = build_lines();
  return all;
}

int64_t GomokuRules::pattern_score(int stones, int open_ends) {
  // Tested first, so five or more stones give MAX whatever their ends, and the table below is
  // indexed with at most four.
  if (stones >= WIN_CONDITION) return MAX;
  static constexpr int64_t kTable[5][3] = {
      {0, 0, 0}, {0, 1, 10}, {0, 20, 200}, {50, 500, 5000}, {1000, 10000, 50000}};
  // The table's row is the number of stones and its column the open ends: four stones with one
  // open end score 10000.
  if (stones <= 0 || open_ends < 0 || open_ends > 2) return 0;
  return kTable[stones][open_ends];
}

int64_t GomokuRules::line_score(const Line& line, const std::array<uint8_t, CELL_COUNT>& cells,
                                int seat) {
  int64_t score = 0;
  int run = 0;
  int open = 0;
  const size_t n = line.size();
  // One step past the end: a position that holds the other seat's stone, never open.
  for (size_t i = 0; i <= n; ++i) {
    const int v = i < n ? cells[size_t(line[i])] : -1;
    if (v == seat) {
      // The near end is judged once, when the run begins; the far end is added when it closes.
      if (run == 0) open = (i > 0 && cells[size_t(line[i - 1])] == Player::NONE) ? 1 : 0;
      ++run;
    } else if (run > 0) {
      if (v == Player::NONE) ++open;
      score += pattern_score(run, open);
      run = 0;
    }
  }
  return score;
}

GomokuRules::GomokuRules() {
  reset();
}

void GomokuRules::reset() {
  current_player = Player::P1;
  placed_cells.clear();
  last_play.reset();
  _cells.fill(Player::NONE);
  _free.clear();
  for (int c = 0; c < CELL_COUNT; ++c) _free.add(c);
  // Zero is the true score of an empty board. Since later changes are added as differences,
  // scores, sums and cells have to be cleared together.
  for (auto& s : _line_scores) s = {0, 0};
  _sums = {0, 0};
}

void GomokuRules::pass_turn() {
  current_player = PlayerUtils::swap(current_player);
}

void GomokuRules::set_player(int cell, int player) {
  // An unchanged cell returns early, so setting the same seat again costs no rescoring.
  if (cell < 0 || cell >= CELL_COUNT || _cells[size_t(cell)] == player) return;
  _cells[size_t(cell)] = uint8_t(player);
  _rescore(cell);
}

void GomokuRules::_rescore(int cell) {
  const auto& all = lines();
  for (int l : line_index().of_cell[size_t(cell)]) {
    if (l < 0) break;
    auto& s = _line_scores[size_t(l)];
    const std::array<int64_t, 2> now = score_both(all[size_t(l)], _cells);
    for (size_t k = 0; k < 2; ++k) {
      // A line that grows from an open two to an open three moves from 200 to 5000, so 4800 is
      // added to the sum.
      _sums[k] += now[k] - s[k];
      s[k] = now[k];
    }
  }
}

std::optional<GomokuRules::Outcome> GomokuRules::play(int cell) {
  // A cell that is not free leaves the position and the turn untouched. last_play and placed_cells
  // stay as they are, so revert can undo this move fully.
  if (!_free.erase(cell)) return std::nullopt;
  set_player(cell, current_player);
  pass_turn();
  return outcome_for(cell);
}

std::optional<GomokuRules::Outcome> GomokuRules::place(int cell) {
  if (!_free.erase(cell)) return std::nullopt;
  set_player(cell, current_player);
  last_play = cell;
  placed_cells.add(cell);
  pass_turn();
  return outcome_for(cell);
}

void GomokuRules::revert(int cell) {
  if (cell < 0 || cell >= CELL_COUNT) return;
  _free.add(cell);
  set_player(cell, Player::NONE);
  // The turn passes back without a check that the cell held a stone, so each revert has to match
  // one earlier play.
  pass_turn();
}

std::optional<GomokuRules::Outcome> GomokuRules::outcome_for(int cell) const {
  if (_free.empty()) return Outcome{};
  const int seat = player_at(cell);
  if (seat == Player::NONE) return std::nullopt;
  const Cell at = cell_of(cell);
  for (const auto& d : DIRECTIONS) {
    const int dc = d[0], dr = d[1];
    int forward = 0, backward = 0;
    for (int r = at.row + dr, c = at.col + dc;
         is_cell_valid(r, c) && player_at(index(r, c)) == seat; r += dr, c += dc)
      ++forward;
    for (int r = at.row - dr, c = at.col - dc;
         is_cell_valid(r, c) && player_at(index(r, c)) == seat; r -= dr, c -= dc)
      ++backward;
    // Six or more in a row win as well. With stones in columns 3 to 7 of a row and the last one
    // played at 5, both counts are 2 and 1 + 2 + 2 reaches five.
    if (1 + forward + backward < WIN_CONDITION) continue;
    const Cell front{at.row + dr * forward, at.col + dc * forward};
    const Cell back{at.row - dr * backward, at.col - dc * backward};
    Outcome o;
    o.winner = seat;
    // If the played stone is an end of the row, it becomes the head, so the winner line starts
    // from it.
    if (forward == 0) {
      o.head = at;
      o.tail = back;
    } else if (backward == 0) {
      o.head = at;
      o.tail = front;
    } else {
      o.head = front;
      o.tail = back;
    }
    return o;
  }
  return std::nullopt;
}

int64_t GomokuRules::evaluate(int bot) const {
  // With 500 for the bot and 1000 for the other seat the result is (2500 - 4000) / 5 = -300.
  const int64_t mine = _sums[size_t(seat_slot(bot))];
  const int64_t theirs = _sums[size_t(seat_slot(PlayerUtils::swap(bot)))];
  // mine - 0.8 * theirs, cut toward zero, in whole numbers.
  return (5 * mine - 4 * theirs) / 5;
}

int64_t GomokuRules::evaluate_full(int bot) const {
  int64_t mine = 0, theirs = 0;
  const int other = PlayerUtils::swap(bot);
  // Weighs the seats as evaluate does, but scans all lines afresh instead of relying on the
  // running sums.
  for (const Line& line : lines()) {
    mine += line_score(line, _cells, bot);
    theirs += line_score(line, _cells, other);
  }
  return (5 * mine - 4 * theirs) / 5;
}

}  // namespace app

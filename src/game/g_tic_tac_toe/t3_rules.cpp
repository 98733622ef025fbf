#include "game/g_tic_tac_toe/t3_rules.h"

#include <algorithm>

#include "game/player_utils.h"

namespace app {

const std::array<std::array<int, 3>, 8>& T3Rules::lines() {
  static constexpr std::array<std::array<int, 3>, 8> kLines = {{
      {0, 1, 2},
      {3, 4, 5},
      {6, 7, 8},  // rows
      {0, 3, 6},
      {1, 4, 7},
      {2, 5, 8},  // columns
      {0, 4, 8},
      {2, 4, 6},  // diagonals from the top-left, then the top-right
  }};
  return kLines;
}

std::optional<T3Rules::Result> T3Rules::result_of(const Cells& cells) {
  for (const auto& line : lines()) {
    const int seat = cells[size_t(line[0])];
    if (seat == Player::NONE || cells[size_t(line[1])] != seat || cells[size_t(line[2])] != seat)
      continue;
    Result r;
    r.winner = seat;
    for (int i : line) r.winning_cells.push_back(cell_of(i));
    return r;
  }
  if (std::find(cells.begin(), cells.end(), Player::NONE) == cells.end()) return Result{};
  return std::nullopt;
}

void T3Rules::reset() {
  _free.clear();
  for (int c = 0; c < CELL_COUNT; ++c) _free.add(c);
  _cells.fill(Player::NONE);
  current_player = Player::P1;
}

void T3Rules::pass_turn() {
  current_player = PlayerUtils::swap(current_player);
}

void T3Rules::play(int cell) {
  if (!_free.erase(cell)) return;
  set_player(cell, current_player);
  pass_turn();
}

void T3Rules::clear(int cell) {
  if (cell < 0 || cell >= CELL_COUNT) return;
  _free.add(cell);
  set_player(cell, Player::NONE);
  pass_turn();
}

int64_t T3Rules::search(Cells& cells, int depth, bool p1_to_move) {
  if (std::optional<Result> r = result_of(cells)) {
    if (r->winner == Player::P1) return 10 + depth;
    if (r->winner == Player::P2) return -10 - depth;
    return 0;
  }
  int64_t value = p1_to_move ? MIN : MAX;
  const uint8_t seat = p1_to_move ? Player::P1 : Player::P2;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c] != Player::NONE) continue;
    cells[c] = seat;
    const int64_t v = search(cells, depth + 1, !p1_to_move);
    cells[c] = Player::NONE;
    value = p1_to_move ? std::max(value, v) : std::min(value, v);
  }
  return value;
}

int T3Rules::best_move(int bot) const {
  const bool maximises = bot == Player::P1;
  int64_t best_score = maximises ? MIN : MAX;
  int best = -1;
  Cells cells = _cells;
  // Every inner loop runs whole, so playing on a copy leaves the free set's order as the
  // board's silent plays and take-backs would.
  for (int cell : _free) {
    cells[size_t(cell)] = uint8_t(bot);
    const int64_t score = search(cells, 0, !maximises);
    cells[size_t(cell)] = Player::NONE;
    if (best < 0 || (maximises ? score > best_score : score < best_score)) {
      best_score = score;
      best = cell;
    }
  }
  return best;
}

}  // namespace app

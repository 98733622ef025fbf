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

namespace {

// The search on two masks of nine bits, one per seat. Only the seat that just moved can have a
// line here (the search stops at the first), so the order of the lines does not matter.
constexpr uint16_t kFull = 0x1ff;
constexpr uint16_t kLineMasks[8] = {0007, 0070, 0700, 0111, 0222, 0444, 0421, 0124};

bool has_line(uint16_t mask) {
  for (uint16_t line : kLineMasks)
    if ((mask & line) == line) return true;
  return false;
}

int64_t search_masks(uint16_t p1, uint16_t p2, int depth, bool p1_to_move) {
  if (has_line(p1)) return 10 + depth;
  if (has_line(p2)) return -10 - depth;
  const uint16_t taken = p1 | p2;
  if (taken == kFull) return 0;
  int64_t value = p1_to_move ? T3Rules::MIN : T3Rules::MAX;
  for (int c = 0; c < T3Rules::CELL_COUNT; ++c) {
    const uint16_t bit = uint16_t(1u << c);
    if (taken & bit) continue;
    const int64_t v = p1_to_move ? search_masks(p1 | bit, p2, depth + 1, false)
                                 : search_masks(p1, p2 | bit, depth + 1, true);
    value = p1_to_move ? std::max(value, v) : std::min(value, v);
  }
  return value;
}

}  // namespace

int64_t T3Rules::search(Cells& cells, int depth, bool p1_to_move) {
  uint16_t p1 = 0, p2 = 0;
  for (int c = 0; c < CELL_COUNT; ++c) {
    if (cells[size_t(c)] == Player::P1) p1 |= uint16_t(1u << c);
    if (cells[size_t(c)] == Player::P2) p2 |= uint16_t(1u << c);
  }
  // A position given with lines of both seats scores the first line, as get_result reads it.
  if (std::optional<Result> r = result_of(cells)) {
    if (r->winner == Player::P1) return 10 + depth;
    if (r->winner == Player::P2) return -10 - depth;
    return 0;
  }
  return search_masks(p1, p2, depth, p1_to_move);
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

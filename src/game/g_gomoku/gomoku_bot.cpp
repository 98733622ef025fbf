/*
 * Chooses and plays the bot's stone. play_async draws a depth, waits, and lets choose pick among
 * the equally good cells that best_moves finds by playing each candidate and running search on the
 * replies. The search changes the live position, so each play is matched by a revert before the
 * result is used. No await lies between them, so no other coroutine on the same thread sees a
 * half-searched board.
 */
#include "game/g_gomoku/gomoku_bot.h"

#include <algorithm>
#include <array>

#include "engine/core/scene_tree.h"
#include "game/g_gomoku/gomoku_board.h"

namespace app {

using engine::Task;
using R = GomokuRules;

GomokuBot::GomokuBot(GomokuBoard* board, int seat, engine::Ref<Difficulty> d,
                     engine::Random* random)
    : player(seat),
      difficulty(d ? std::move(d) : Difficulty::MODERATE),
      _board(board),
      _random(random) {}

int GomokuBot::draw_depth() {
  if (difficulty == Difficulty::EASY) return EASY_DEPTH;
  if (difficulty == Difficulty::HARD) return HARD_DEPTH;
  // A draw of 0.1 gives EASY_DEPTH, a draw of 0.2 or more HARD_DEPTH. Fixed difficulties return
  // earlier and use up no random number.
  return _random->unit() < 0.2 ? EASY_DEPTH : HARD_DEPTH;
}

std::vector<int> GomokuBot::candidates(const GomokuRules& rules) {
  std::vector<int> out;
  std::array<bool, R::CELL_COUNT> seen{};
  for (int placed : rules.placed_cells) {
    const Cell at = R::cell_of(placed);
    for (int dr = -CANDIDATE_DISTANCE; dr <= CANDIDATE_DISTANCE; ++dr) {
      // The rows of the diamond narrow with their distance: 5 cells for dr = 0, 3 for dr = ±1 and
      // 1 for dr = ±2.
      const int reach = CANDIDATE_DISTANCE - std::abs(dr);
      for (int dc = -reach; dc <= reach; ++dc) {
        const int r = at.row + dr, c = at.col + dc;
        if (!R::is_cell_valid(r, c)) continue;
        const int i = R::index(r, c);
        // Neighbouring stones have overlapping diamonds; seen keeps a cell from being searched
        // twice.
        if (seen[size_t(i)] || rules.player_at(i) != Player::NONE) continue;
        seen[size_t(i)] = true;
        out.push_back(i);
      }
    }
  }
  if (out.empty()) out = rules.free_cells().to_vector();
  return out;
}

int64_t GomokuBot::search(GomokuRules& rules, int bot, int depth, bool bot_to_move, int64_t alpha,
                          int64_t beta, bool ended) {
  // An ended line is scored at once, whatever depth is left, since no reply may follow a finished
  // round.
  if (depth <= 0 || ended) return rules.evaluate(bot);
  // The free cells as they stand: each reply, taken back, joins the set again at its end.
  std::array<int, R::CELL_COUNT> replies;
  int n = 0;
  for (int cell : rules.free_cells()) replies[size_t(n++)] = cell;
  int64_t value = bot_to_move ? MIN : MAX;
  for (int k = 0; k < n; ++k) {
    const int cell = replies[size_t(k)];
    const bool over = rules.play(cell).has_value();
    const int64_t v = search(rules, bot, depth - 1, !bot_to_move, alpha, beta, over);
    // The stone is taken back before the cutoff below can leave the loop, so the position is
    // restored on that path too.
    rules.revert(cell);
    if (bot_to_move) {
      value = std::max(value, v);
      alpha = std::max(alpha, value);
    } else {
      value = std::min(value, v);
      beta = std::min(beta, value);
    }
    // The side that moved earlier already has an option at least as good, so the remaining replies
    // cannot change its choice.
    if (alpha >= beta) break;
  }
  return value;
}

std::vector<int> GomokuBot::best_moves(GomokuRules& rules, int bot, int depth) {
  std::vector<int> best;
  int64_t best_score = MIN;
  for (int cell : candidates(rules)) {
    const std::optional<Outcome> outcome = rules.play(cell);
    // An immediate win needs no comparison, but the stone must still be reverted before returning.
    if (outcome && outcome->winner == bot) {
      rules.revert(cell);
      return {cell};
    }
    // A candidate that fills the board is scored like any other here.
    const int64_t score = search(rules, bot, depth - 1, false, MIN, MAX, false);
    rules.revert(cell);
    // Equal scores are collected for the random choice. Each candidate is searched with the full
    // window, because a window narrowed to the best score so far could return mere bounds that
    // look like ties.
    if (score < best_score) continue;
    if (score > best_score) {
      best_score = score;
      best.clear();
    }
    best.push_back(cell);
  }
  return best;
}

int GomokuBot::random_free_cell(const GomokuRules& rules, engine::Random& random) {
  const auto& free = rules.free_cells();
  if (free.empty()) return -1;
  auto it = free.begin();
  // The empty test above matters: below needs at least one cell to choose from.
  std::advance(it, long(random.below(free.size())));
  return *it;
}

int GomokuBot::choose(GomokuRules& rules, int bot, int depth, engine::Random& random) {
  const std::vector<int> best = best_moves(rules, bot, depth);
  // Every candidate lets the other seat make five: anywhere will do.
  if (best.empty()) return random_free_cell(rules, random);
  return best[size_t(random.below(best.size()))];
}

Task<> GomokuBot::_pause(bool by_delay) {
  GomokuBoard* board = _board.get();
  engine::SceneTree* tree = board ? board->get_tree() : nullptr;
  if (!tree) co_return;
  // Pausable: the wait stands still while the game is paused.
  co_await tree->create_timer(by_delay ? delay : 0.0, false);
}

Task<GomokuBot::Played> GomokuBot::play_async() {
  GomokuBoard* board = _board.get();
  if (!board || !_random) co_return Played{};
  if (!board->rules().last_play) {
    // The bot moves first in the round: anywhere, at once.
    const int cell = random_free_cell(board->rules(), *_random);
    if (cell < 0) co_return Played{};
    std::optional<Outcome> outcome = co_await board->play_async(R::cell_of(cell));
    co_return Played{R::cell_of(cell), outcome};
  }
  const int depth = draw_depth();
  co_await _pause(difficulty == Difficulty::EASY);
  // The board may have been destroyed during the pause, so the weak pointer is read again.
  board = _board.get();
  if (!board) co_return Played{};
  const int cell = choose(board->rules(), player, depth, *_random);
  if (cell < 0) co_return Played{};
  std::optional<Outcome> outcome = co_await board->play_async(R::cell_of(cell));
  co_return Played{R::cell_of(cell), outcome};
}

}  // namespace app

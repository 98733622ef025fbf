/*
 * Chooses a line from the position alone and plays it on the board, again and again until the turn
 * passes. The static functions choose and best_lines do the choosing and touch no board;
 * play_async adds the pause and the drawing.
 */
#include "game/g_dots_and_boxes/dnb_bot.h"

#include <iterator>

#include "engine/core/scene_tree.h"
#include "game/g_dots_and_boxes/dnb_board.h"

namespace app {

using engine::Task;

// A null difficulty becomes MODERATE.
DnbBot::DnbBot(DnbBoard* board, int seat, engine::Ref<Difficulty> d, engine::Random* random)
    : player(seat),
      difficulty(d ? std::move(d) : Difficulty::MODERATE),
      _board(board),
      _random(random) {}

// One pass keeps the lines that share the top score: a better score empties the list, an equal one
// joins it. Scores 0, 2, 1, 2 leave the second and the fourth line.
std::vector<int> DnbBot::best_lines(const DnbRules& rules, const engine::Ref<Difficulty>& d) {
  std::vector<int> best;
  if (d == Difficulty::EASY) {
    best = rules.free_lines().to_vector();
    return best;
  }
  const bool hard = d == Difficulty::HARD;
  int top = MIN;
  for (int line : rules.free_lines()) {
    const int score = hard ? rules.hard_score(line) : rules.moderate_score(line);
    if (score < top) continue;
    if (score > top) {
      top = score;
      best.clear();
    }
    best.push_back(line);
  }
  return best;
}

int DnbBot::choose(const DnbRules& rules, const engine::Ref<Difficulty>& d,
                   engine::Random& random) {
  // Easy needs no scores, so it steps to a random place in the set without copying it.
  if (d == Difficulty::EASY) {
    const auto& free = rules.free_lines();
    if (free.empty()) return -1;
    auto it = free.begin();
    std::advance(it, long(random.below(free.size())));
    return *it;
  }
  const std::vector<int> best = best_lines(rules, d);
  if (best.empty()) return -1;
  return best[size_t(random.below(best.size()))];
}

Task<std::vector<DnbLine*>> DnbBot::play_async() {
  std::vector<DnbLine*> drawn;
  DnbBoard* board = _board.get();
  if (!_random) co_return drawn;
  while (board && board->can_play() && board->current_player() == player) {
    engine::SceneTree* tree = board->get_tree();
    if (!tree) break;
    // Pausable: the wait stands still while the game is paused.
    co_await tree->create_timer(delay, false);
    // The board is held weakly and may have been freed during the wait, so the pointer is fetched
    // again after each one. The line is chosen only now, from the position after the pause.
    board = _board.get();
    if (!board) break;
    DnbLine* line = board->line_of(choose(board->rules(), difficulty, *_random));
    if (!line) break;
    drawn.push_back(line);
    co_await board->play_async(line);
    board = _board.get();
  }
  co_return drawn;
}

}  // namespace app

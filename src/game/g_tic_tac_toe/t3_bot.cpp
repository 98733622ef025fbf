/*
 * Picks a cell for the bot's seat from its difficulty and the position, pauses on a scene timer
 * and then hands the move to the board. The board is held weakly and looked up again after the
 * pause, because it can be gone by then.
 */
#include "game/g_tic_tac_toe/t3_bot.h"

#include <iterator>

#include "engine/core/scene_tree.h"
#include "game/g_tic_tac_toe/t3_board.h"

namespace app {

T3Bot::T3Bot(T3Board* board, int seat, engine::Ref<Difficulty> d, engine::Random* random)
    : player(seat),
      difficulty(d ? std::move(d) : Difficulty::MODERATE),
      _board(board),
      _random(random) {}

int T3Bot::get_random_move(const T3Rules& rules, engine::Random& random) {
  const auto& free = rules.free_cells();
  if (free.empty()) return -1;
  auto it = free.begin();
  std::advance(it, long(random.below(free.size())));
  return *it;
}

int T3Bot::choose(const T3Rules& rules) {
  if (rules.free_cells().size() == size_t(T3Rules::CELL_COUNT))
    return get_random_move(rules, *_random);
  if (difficulty == Difficulty::EASY) return get_random_move(rules, *_random);
  // An even draw plays at random and an odd one falls through to the minimax, which also serves a
  // difficulty that is neither EASY nor MODERATE.
  if (difficulty == Difficulty::MODERATE && _random->next() % 2 == 0)
    return get_random_move(rules, *_random);
  return get_best_move(rules);
}

engine::Task<Cell> T3Bot::play_async() {
  T3Board* board = _board.get();
  if (!board || !_random) co_return Cell{-1, -1};
  const int move = choose(board->rules());
  if (move < 0) co_return Cell{-1, -1};
  if (engine::SceneTree* tree = board->get_tree()) co_await tree->create_timer(delay, false);
  board = _board.get();
  if (!board) co_return Cell{-1, -1};
  const Cell cell = T3Rules::cell_of(move);
  co_await board->play_async(cell);
  co_return cell;
}

}  // namespace app

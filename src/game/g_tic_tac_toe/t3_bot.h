#pragma once
// The Tic-tac-toe bot of a round against the bot: a random cell on an empty board and for the
// easy bot, the best move of a full minimax for the hard bot, either (by an even or odd random
// draw) for the moderate one; it waits `delay` after choosing, then plays with the board's
// animated play.
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/util/random.h"
#include "game/g_tic_tac_toe/t3_rules.h"
#include "game/mode.h"

namespace app {

class T3Board;

class T3Bot {
 public:
  static constexpr int64_t MAX = T3Rules::MAX;
  static constexpr int64_t MIN = T3Rules::MIN;

  T3Bot(T3Board* board, int player, engine::Ref<Difficulty> difficulty, engine::Random* random);

  int player;
  engine::Ref<Difficulty> difficulty;
  // The pause after choosing (pausable).
  double delay = 0.5;
  // Scores are counted for P1: the bot on P1 maximises.
  bool maximises() const { return player == Player::P1; }

  // Chooses, waits, plays with animation and gives the cell.
  engine::Task<Cell> play_async();
  // The move for the position (-1 when no cell is free): what play_async plays.
  int choose(const T3Rules& rules);
  static int get_random_move(const T3Rules& rules, engine::Random& random);
  int get_best_move(const T3Rules& rules) const { return rules.best_move(player); }

 private:
  engine::Weak<T3Board> _board;
  engine::Random* _random;
};

}  // namespace app

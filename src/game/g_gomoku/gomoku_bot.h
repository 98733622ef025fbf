#pragma once
// The Gomoku bot of a round against the bot: it opens on a random cell, otherwise looks one
// move ahead (easy; moderate one move in five) or two (hard, moderate otherwise) among the free
// cells near the stones played so far, judging positions by the rules' evaluation, and plays
// its stone with the board's animated play. The search works on the board's position with its
// silent play and take-back and leaves it as it found it.
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/util/random.h"
#include "game/g_gomoku/gomoku_rules.h"
#include "game/mode.h"

namespace app {

class GomokuBoard;

class GomokuBot {
 public:
  using Outcome = GomokuRules::Outcome;
  using Played = std::pair<Cell, std::optional<Outcome>>;
  static constexpr int64_t MAX = GomokuRules::MAX;
  static constexpr int64_t MIN = GomokuRules::MIN;
  static constexpr int EASY_DEPTH = 1;
  static constexpr int HARD_DEPTH = 2;
  // Manhattan distance from a placed stone within which free cells are candidates.
  static constexpr int CANDIDATE_DISTANCE = 2;

  GomokuBot(GomokuBoard* board, int player, engine::Ref<Difficulty> difficulty,
            engine::Random* random);

  int player;
  engine::Ref<Difficulty> difficulty;
  // The easy bot's pause before it moves (pausable).
  double delay = 0.5;

  // Plays the bot's stone and gives its cell and outcome (none while the round goes on).
  engine::Task<Played> play_async();

  // --- the search, on a position alone --------------------------------------------------------
  // The depth of the next move: a draw of the random source for a moderate bot.
  int draw_depth();
  // Free cells within CANDIDATE_DISTANCE of a placed cell, each once, in the order the placed
  // cells and the diamond around each yield them; every free cell when that gives none.
  static std::vector<int> candidates(const GomokuRules& rules);
  // The candidates that score best for `bot` at `depth` (a winning one alone, found first);
  // empty when every candidate scores below MIN.
  static std::vector<int> best_moves(GomokuRules& rules, int bot, int depth);
  // The cell the bot plays: one of the best drawn at random, else any free cell at random.
  static int choose(GomokuRules& rules, int bot, int depth, engine::Random& random);
  // Alpha-beta over every free cell (free-cell order) down to `depth`.
  static int64_t search(GomokuRules& rules, int bot, int depth, bool bot_to_move, int64_t alpha,
                        int64_t beta, bool ended);
  static int random_free_cell(const GomokuRules& rules, engine::Random& random);

 private:
  engine::Task<> _pause(bool by_delay);

  engine::Weak<GomokuBoard> _board;
  engine::Random* _random;
};

}  // namespace app

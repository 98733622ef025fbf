#pragma once
// The Dots and Boxes bot: it draws lines as long as it holds the turn, each after a pause.
// Easy draws any free line; moderate takes the line that completes the most boxes; hard also
// avoids giving a box its third side (the rules' line scores). Ties are drawn at random from
// the game's random source. It looks at one line and its two boxes at a time: linear in lines.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/util/random.h"
#include "game/g_dots_and_boxes/dnb_rules.h"
#include "game/mode.h"

namespace app {

class DnbBoard;
class DnbLine;

class DnbBot {
 public:
  static constexpr int MIN = -2147483647 - 1;

  DnbBot(DnbBoard* board, int player, engine::Ref<Difficulty> difficulty, engine::Random* random);

  int player;
  engine::Ref<Difficulty> difficulty;
  // The pause before each line (pausable).
  double delay = 1.0;

  // The bot's whole turn: the lines it drew, in order.
  engine::Task<std::vector<DnbLine*>> play_async();

  // --- the choice, on a position alone --------------------------------------------------------
  // The free lines that score best by the difficulty's rule, in free-line order.
  static std::vector<int> best_lines(const DnbRules& rules, const engine::Ref<Difficulty>& d);
  // The line the bot draws next; -1 when none is free.
  static int choose(const DnbRules& rules, const engine::Ref<Difficulty>& d,
                    engine::Random& random);

 private:
  engine::Weak<DnbBoard> _board;
  engine::Random* _random;
};

}  // namespace app

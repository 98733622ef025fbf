/*
 * Moves the staircase one column at a time, turning back at the width (6 gives 5), and queues the
 * step requests.
 */
#include "game/g_step_up/su_rules.h"

#include <cstdlib>

namespace app {

int SuRules::next_column(int top_column, int width, uint64_t random_bits) {
  if (std::abs(top_column) >= width) return top_column > 0 ? top_column - 1 : top_column + 1;
  return (random_bits & 1) == 0 ? top_column + 1 : top_column - 1;
}

bool SuStepQueue::push(SuRules::Side side) {
  _requests.push_back(side);
  return _requests.size() == 1;
}

}  // namespace app

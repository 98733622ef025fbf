/*
 * Holds the game's arithmetic as static functions on values passed in, so the queue, the tune's
 * index and the tile positions stay with their callers.
 */
#include "game/g_horse/horse_rules.h"

namespace app {

HorseRules::Queue HorseRules::first_targets(engine::Random& random) {
  Queue q;
  for (int i = 0; i < QUEUE_CAPACITY; ++i) q.push_back(int(random.below(BUTTON_COUNT)));
  return q;
}

void HorseRules::move_on(Queue& queue, engine::Random& random) {
  if (!queue.empty()) queue.erase(queue.begin());
  queue.push_back(int(random.below(BUTTON_COUNT)));
}

HorseRules::Hints HorseRules::hints(const Queue& queue) {
  Hints h{};
  for (size_t place = 0; place < queue.size(); ++place) {
    const int b = queue[place];
    // A button standing twice collects both flags: the queue {2, 2} gives button 2 the value 1 | 2
    // = 3.
    if (b >= 0 && b < BUTTON_COUNT) h[size_t(b)] |= 1 << place;
  }
  return h;
}

size_t HorseRules::next_audio_index(size_t index, size_t length) {
  if (length == 0) return 0;
  return (index + 1) % length;
}

bool HorseRules::wrap_tile(float& x, int tile_count) {
  if (x >= WRAP_X) return false;
  // Adding the row's full width keeps the overshoot, so no gap opens.
  x += TILE_WIDTH * float(tile_count);
  return true;
}

}  // namespace app

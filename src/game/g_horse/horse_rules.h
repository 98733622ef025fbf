#pragma once
// Horse's plain rules: the queue of lit buttons (the current target, then the next), the flags
// each button shows, the tune's position, the ground tiles' wrap and the reward. No SDL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/util/random.h"
#include "game/reflex/reflex_rules.h"

namespace app {

struct HorseRules {
  static constexpr int BUTTON_COUNT = 4;
  static constexpr int QUEUE_CAPACITY = 2;
  static constexpr float TILE_WIDTH = 396.0f;
  // A tile further left than this goes round to the far right.
  static constexpr float WRAP_X = -2 * TILE_WIDTH;

  enum Position : int { IDLE = 0, CURR = 1, NEXT = 2, NEXT_NEXT = 4 };

  // The lit buttons: the current target first. The same button may stand twice.
  using Queue = std::vector<int>;
  using Hints = std::array<int, BUTTON_COUNT>;

  // Two buttons drawn uniformly, repeats allowed.
  static Queue first_targets(engine::Random& random);
  // Drops the current target and draws a new last one.
  static void move_on(Queue& queue, engine::Random& random);
  // Per button: the flag of each place of the queue it stands in (1 << place).
  static Hints hints(const Queue& queue);
  // The position after `index` in a tune of `length` sounds; 0 for an empty tune.
  static size_t next_audio_index(size_t index, size_t length);
  // A tile's x after a step: less than WRAP_X moves it right by TILE_WIDTH × tile_count. True
  // when it wrapped.
  static bool wrap_tile(float& x, int tile_count);
  // coin = floor(score / 5), tcg = floor(coin / 50).
  static ReflexRules::Reward reward(int64_t score) { return ReflexRules::reward(score, 5, 50); }
};

}  // namespace app

#pragma once
// The rules of Zuziver Erarev that need no node: the stocking queue and its draws of three, the
// loss check over the front items, the combo and idle windows and the reward. An item kind is
// 0 to 15; EMPTY marks a place left empty. The board nodes act on what these functions decide.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/util/random.h"

namespace app {

class SfRules {
 public:
  static constexpr int EMPTY = -1;
  static constexpr int KIND_COUNT_MAX = 16;
  static constexpr int SLOTS_PER_SHELF = 3;
  static constexpr int COL_COUNT = 3;
  static constexpr double EMPTY_SPAWN_RATIO = 0.5;

  using Random = engine::Random;
  using Queue = std::vector<int>;
  using Draw = std::array<int, SLOTS_PER_SHELF>;

  // By difficulty value (0 easy, 1 moderate, 2 hard; others as moderate).
  static int row_count(int difficulty);
  static int kind_count(int difficulty);
  static int shelf_count(int difficulty) { return row_count(difficulty) * COL_COUNT; }
  static int slot_count(int difficulty) { return shelf_count(difficulty) * SLOTS_PER_SHELF; }

  // A fresh queue: three of a random kind per shelf plus slots x ratio empty marks, shuffled.
  static Queue make_queue(int shelves, int kinds, double empty_ratio, Random& random);
  // Three entries off the queue's end, refilling it whenever it runs dry (also mid-draw); draws of
  // three empties or three of one kind are thrown away and drawn again.
  static Draw draw(Queue& queue, int shelves, int kinds, double empty_ratio, Random& random);

  // Whether a board whose front places hold these kinds (EMPTY for a free place) is lost.
  static bool is_lost(const std::vector<int>& front_kinds);

  struct Timing {
    double combo_max_time = 5.0;
    double combo_min_time = 2.0;
    double combo_reduce_factor = 0.2;
    double idle_max_time = 30.0;
    double idle_min_time = 5.0;
    double idle_timeout_reduce_factor = 0.01;
  };
  static double combo_window(const Timing& t, int64_t combo);
  static double idle_window(const Timing& t, int64_t score);

  struct Reward {
    double coin = 0;
    int64_t tcg = 0;
  };
  static Reward reward(int64_t score, int difficulty, double base_reward = 1,
                       int64_t reward_interval = 100, double difficulty_multiplier = 1.5);
};

}  // namespace app

/*
 * Decides stocking, loss, time windows and rewards with static functions that keep no state of
 * their own. The caller owns the queue and the random source, and both are changed in place. A
 * draw takes entries off the queue's end and calls make_queue whenever the queue is empty, so one
 * draw can span two queues.
 */
#include "game/g_zuziver_erarev/sf_rules.h"

#include <algorithm>
#include <cmath>

namespace app {

int SfRules::row_count(int difficulty) {
  switch (difficulty) {
    case 0:
      return 3;
    case 2:
      return 5;
    default:
      return 4;
  }
}

int SfRules::kind_count(int difficulty) {
  switch (difficulty) {
    case 0:
      return 6;
    case 2:
      return 16;
    default:
      return 11;
  }
}

SfRules::Queue SfRules::make_queue(int shelves, int kinds, double empty_ratio, Random& random) {
  Queue queue;
  // For 9 shelves and a ratio of 0.5 this is floor(9 * 3 * 0.5) = 13 marks beside 27 items.
  const int empties = int(std::floor(shelves * SLOTS_PER_SHELF * empty_ratio));
  queue.reserve(size_t(shelves * SLOTS_PER_SHELF + empties));
  for (int s = 0; s < shelves; ++s) {
    const int kind = int(random.below(uint64_t(std::max(kinds, 1))));
    queue.insert(queue.end(), SLOTS_PER_SHELF, kind);
  }
  queue.insert(queue.end(), size_t(empties), EMPTY);
  random.shuffle(queue);
  return queue;
}

SfRules::Draw SfRules::draw(Queue& queue, int shelves, int kinds, double empty_ratio,
                            Random& random) {
  for (;;) {
    Draw d{};
    for (int& entry : d) {
      if (queue.empty()) queue = make_queue(shelves, kinds, empty_ratio, random);
      entry = queue.back();
      queue.pop_back();
    }
    // The rejected entries are not put back, so a kind's count in the queue need not stay a
    // multiple of three. Refills must be able to hold different entries, or no draw would ever
    // pass.
    if (d[0] == d[1] && d[1] == d[2]) continue;  // three empties or a ready-made triple
    return d;
  }
}

bool SfRules::is_lost(const std::vector<int>& front_kinds) {
  const int slots = int(front_kinds.size());
  std::array<int, KIND_COUNT_MAX> per_kind{};
  int filled = 0;
  for (int k : front_kinds) {
    if (k < 0 || k >= KIND_COUNT_MAX) continue;
    ++filled;
    ++per_kind[size_t(k)];
  }
  // With 36 places, up to 32 filled is not lost, 33 to 35 is lost when no kind appears three
  // times, and 36 is lost even with a triple.
  if (filled < slots - SLOTS_PER_SHELF) return false;
  if (filled == slots) return true;
  return std::none_of(per_kind.begin(), per_kind.end(), [](int n) { return n >= 3; });
}

double SfRules::combo_window(const Timing& t, int64_t combo) {
  return std::max(t.combo_min_time, t.combo_max_time - double(combo) * t.combo_reduce_factor);
}

double SfRules::idle_window(const Timing& t, int64_t score) {
  return std::max(t.idle_min_time, t.idle_max_time - double(score) * t.idle_timeout_reduce_factor);
}

SfRules::Reward SfRules::reward(int64_t score, int difficulty, double base_reward,
                                int64_t reward_interval, double difficulty_multiplier) {
  Reward r;
  if (reward_interval <= 0 || score <= 0) return r;
  // The integer division drops the unfinished interval: score 250 at difficulty 2 with the
  // defaults gives 1 * 2 * 3 * 1.5 = 9 coins.
  r.coin = base_reward * double(score / reward_interval) * (1 + difficulty) * difficulty_multiplier;
  r.tcg = int64_t(std::floor(r.coin / 50));
  return r;
}

}  // namespace app

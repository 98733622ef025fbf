/*
 * Counts in base 1000 with the lowest group first, so a carry moves towards the back, where the
 * counter can grow. read() turns whatever was stored into at least one group, each from 0 to 999,
 * the form add_one and text work on.
 */
#include "game/g_switch/switch_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app::switch_toy {

void add_one(Counter& counter) {
  // [999, 4] becomes [0, 5], and [999, 999] becomes [0, 0, 1].
  for (int& group : counter) {
    if (group < GROUP - 1) {
      ++group;
      return;
    }
    group = 0;
  }
  counter.push_back(1);
}

std::string text(const Counter& counter) {
  if (counter.empty()) return "0";
  std::string out = std::to_string(counter.back());
  char digits[8];
  // The test comes before the decrement, so the unsigned index stops after 0 and the highest group
  // is not printed twice.
  for (size_t i = counter.size() - 1; i-- > 0;) {
    std::snprintf(digits, sizeof digits, " %03d", std::clamp(counter[i], 0, GROUP - 1));
    out += digits;
  }
  return out;
}

Counter read(const engine::Variant& stored, bool* damaged) {
  bool bad = false;
  Counter counter;
  if (const engine::Array* list = stored.get_if<engine::Array>()) {
    counter.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      const engine::Variant& entry = (*list)[i];
      double v = entry.is_number() ? entry.as_float(0) : 0;
      if (!entry.is_number() || !std::isfinite(v)) {
        bad = true;
        v = 0;
      }
      const double whole = std::clamp(std::floor(v), 0.0, double(GROUP - 1));
      if (whole != v) bad = true;
      counter.push_back(int(whole));
    }
  }
  if (counter.empty()) {
    bad = true;
    counter.push_back(0);
  }
  // Without this, [5, 0, 0] would show as "0 000 005".
  while (counter.size() > 1 && counter.back() == 0) {
    counter.pop_back();
    bad = true;
  }
  if (damaged) *damaged = bad;
  return counter;
}

engine::Array to_array(const Counter& counter) {
  engine::Array out;
  for (int group : counter) out.push_back(int64_t(group));
  return out;
}

Freebie draw(const std::vector<double>& probabilities, double v) {
  // With the default chances, 0.8 leaves 0.05, then 0.04, which is below 0.235: index 2, a coin.
  // The bound of 4 keeps the cast within Freebie.
  for (size_t i = 0; i < probabilities.size() && i < 4; ++i) {
    if (v < probabilities[i]) return Freebie(i);
    v -= probabilities[i];
  }
  return Freebie::NONE;
}

}  // namespace app::switch_toy

/*
 * Holds the tables and the judging behind a round: reset or grow sets the sequence, and press then
 * compares answers with it one at a time.
 */
#include "game/g_memory_key/memory_key_rules.h"

#include <algorithm>
#include <cmath>

#include "game/difficulty_table.h"

namespace app::memory_key {

int keys_for(int d) {
  constexpr int kKeys[] = {4, 6, 8};
  return by_difficulty(kKeys, d);
}

int columns_for(int d) {
  constexpr int kColumns[] = {4, 3, 4};
  return by_difficulty(kColumns, d);
}

float gradient_offset(int index, int keys) {
  // With 4 keys the offsets are 0, 1/3, 2/3 and 1; a single key takes 0 instead of dividing by
  // zero.
  return keys > 1 ? float(index) / float(keys - 1) : 0.0f;
}

void Round::reset(int length, int keys, engine::Random& random) {
  _sequence.clear();
  _answers.clear();
  // keys must be positive: a negative count would turn into a huge unsigned bound.
  for (int i = 0; i < length; ++i) _sequence.push_back(int(random.below(uint64_t(keys))));
}

void Round::grow(int keys, engine::Random& random) {
  _answers.clear();
  _sequence.push_back(int(random.below(uint64_t(keys))));
}

Round::Press Round::press(int key) {
  if (_answers.size() >= _sequence.size()) return Press::kIgnored;
  const int k = int(_answers.size());
  _answers.push_back(key);
  // The wrong answer stays recorded, so the answers must be cleared before the sequence is tried
  // again.
  if (key != _sequence[size_t(k)]) return Press::kWrong;
  return _answers.size() == _sequence.size() ? Press::kComplete : Press::kRight;
}

int Round::expected(int k) const {
  return k >= 0 && k < int(_sequence.size()) ? _sequence[size_t(k)] : -1;
}

Reward reward(int64_t score, int difficulty, double coin_threshold) {
  const ScaledReward r = difficulty_scaled_reward(score, difficulty, coin_threshold);
  return {r.coins, r.pulls};
}

engine::Dictionary default_record() {
  return zero_difficulty_record();
}

}  // namespace app::memory_key

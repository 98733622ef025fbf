#pragma once
// The rules of Memory Key without nodes: keys and columns per difficulty, the sequence and the
// answers to it, the key colours along the gradient, and the reward.
#include <cstdint>
#include <vector>

#include "engine/core/variant.h"
#include "engine/util/random.h"

namespace app::memory_key {

inline constexpr int INITIAL_LENGTH = 4;
inline constexpr int MAX_KEYS = 8;

// Per difficulty value (0 easy, 1 moderate, 2 hard; others read as moderate).
int keys_for(int difficulty);
int columns_for(int difficulty);
// Where key i of n takes its colour on the gradient: i / (n − 1).
float gradient_offset(int index, int keys);

// The sequence to repeat and the answers given to it so far.
class Round {
 public:
  enum class Press { kIgnored, kWrong, kRight, kComplete };

  // `length` keys, each drawn uniformly among `keys` (repeats allowed).
  void reset(int length, int keys, engine::Random& random);
  // One more drawn key at the end; the answers start again.
  void grow(int keys, engine::Random& random);
  void forget_answers() { _answers.clear(); }
  // Judges `key` as the next answer (the answer's number is answers().size() before it).
  Press press(int key);

  const std::vector<int>& sequence() const { return _sequence; }
  const std::vector<int>& answers() const { return _answers; }
  // The key the answer number k expects; −1 out of range.
  int expected(int k) const;

 private:
  std::vector<int> _sequence;
  std::vector<int> _answers;
};

struct Reward {
  int64_t coins = 0;
  int64_t pulls = 0;
};
Reward reward(int64_t score, int difficulty, double coin_threshold);

engine::Dictionary default_record();

}  // namespace app::memory_key

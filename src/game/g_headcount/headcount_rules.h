#pragma once
// The rules of Headcount without nodes: the difficulty tables, the draws of a wave (leavers,
// types, ways in), the places on screen, the keypad's entry and the reward.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/util/random.h"

namespace app::headcount {

enum class Type { NORMAL_MALE = 0, NORMAL_FEMALE = 1, ALIEN_MALE = 2, ALIEN_FEMALE = 3 };
inline bool is_normal(Type t) {
  return t == Type::NORMAL_MALE || t == Type::NORMAL_FEMALE;
}
enum class Way { DOOR, CHIMNEY };

inline constexpr engine::Vector2 NORMAL_SPAWN_OFFSET{-60, 140};
inline constexpr engine::Vector2 CHIMNEY_SPAWN_OFFSET{113, -20};
inline constexpr int MAX_ENTRY = 4;

// Per difficulty value (0 easy, 1 moderate, 2 hard; others read as moderate).
int first_spawn_count(int difficulty);
double chimney_chance(int difficulty);
double alien_chance(int difficulty);
double reward_factor(int difficulty);

// The whole part of fraction × inside: 0 to inside − 1 for a fraction in [0, 1).
int leavers(double fraction, int inside);
// v < p/2 alien female, v < p alien male, v < p + (1 − p)/2 normal female, else normal male.
Type type_for(double v, double alien_chance);
// `count` types and ways in, each list drawn then shuffled.
std::vector<Type> draw_types(int count, double alien_chance, engine::Random& random);
std::vector<Way> draw_ways(int count, double chimney_chance, engine::Random& random);

// The four places for a visible size (halves rounded down).
struct Places {
  engine::Vector2 door, chimney, house, exit;
};
Places places_for(engine::Vector2 visible_size);

// The keypad's entry: at most MAX_ENTRY digits.
class Entry {
 public:
  // False (nothing changes) when full or `digit` is not 0 to 9.
  bool append(int digit);
  void backspace();
  void clear() { _text.clear(); }
  bool empty() const { return _text.empty(); }
  const std::string& text() const { return _text; }
  // The entry read as a number ("0005" is 5); 0 when empty.
  int value() const;

 private:
  std::string _text;
};

struct Reward {
  int64_t coins = 0;
  int64_t pulls = 0;
};
Reward reward(int64_t score, int difficulty, double coin_threshold);

engine::Dictionary default_record();

}  // namespace app::headcount

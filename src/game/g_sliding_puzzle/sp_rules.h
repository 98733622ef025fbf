#pragma once
// The pure rules of Sliding Puzzle: the 5 x 6 field of elements, its matching (islands in
// column-major order, runs of three or more per island, one combo per island), the refill, which
// element beats which, and the battle's arithmetic (damage, countdown, enemy draw, reward). The
// board and the game node animate these; tests and the saved-game reader use them directly.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/util/random.h"

namespace app {

enum class SpElement : int8_t { FIRE = 0, WATER = 1, EARTH = 2, LIGHT = 3, DARK = 4, TIME = 5 };

// The battle's tuning values, defaults that the game may override.
struct SpTuning {
  int64_t enemy_base_hp = 100;
  int64_t reinforced_orb_bonus = 2;
  int64_t element_beat_multiplier = 2;
  double max_countdown = 30;
  double countdown_recovery_rate = 0.4;
  int min_init_combo = 3;
};

class SpRules {
 public:
  using Random = engine::Random;
  static constexpr int ROW_COUNT = 5;
  static constexpr int COLUMN_COUNT = 6;
  static constexpr int CELL_COUNT = ROW_COUNT * COLUMN_COUNT;
  static constexpr int ELEMENT_COUNT = 6;
  static constexpr int MATCH_THRESHOLD = 3;
  // A combo of this many orbs owes one reinforced orb to the next refill.
  static constexpr int REINFORCE_SIZE = 5;
  // A cell emptied by a pop, between the pass and the refill.
  static constexpr int8_t EMPTY = -1;

  // Element values in row-major order (index = row * 6 + column).
  using Field = std::array<int8_t, CELL_COUNT>;
  // The cells of one combo, in the order its island was walked.
  using Combo = std::vector<int>;

  static constexpr int index_of(int row, int column) { return row * COLUMN_COUNT + column; }
  static constexpr bool is_element(int64_t value) { return value >= 0 && value < ELEMENT_COUNT; }

  // A field of elements drawn uniformly from all six.
  static Field random_field(Random& random);
  // The combos of one matching pass, in the order their islands were found.
  static std::vector<Combo> find_combos(const Field& field);
  // Reinforced orbs owed by a pass: one per combo of five or more.
  static int reinforced_owed(const std::vector<Combo>& combos);

  // Where each cell's element came from in a refill: the row it fell from (negative for a new
  // element dropped in from above the field, k rows above its cell when k left the column).
  using Sources = std::array<int8_t, CELL_COUNT>;
  // Lets the remaining elements of every column fall and fills the gaps at the top with drawn
  // elements; returns the source rows.
  static Sources refill(Field& field, Random& random);

  // FIRE > EARTH > WATER > FIRE, DARK <> LIGHT; TIME beats nothing and nothing beats it.
  static bool beats(SpElement attacker, SpElement defender);

  // --- battle ------------------------------------------------------------------------------
  using Tuning = SpTuning;
  // Orbs plus the bonus per reinforced orb, times the multiplier against the enemy's own element.
  static int64_t combo_damage(int orbs, int reinforced, SpElement element, SpElement enemy,
                              const Tuning& tuning = {});
  // The sum of the move's combo damage times its combo count, cascades included.
  static int64_t move_damage(int64_t damage, int combo) { return damage * combo; }
  // The time cost of a weak first pass, then the time bank's return, both clamped.
  static double countdown_after_move(double countdown, int init_combo, int64_t bank, int combo,
                                     const Tuning& tuning = {});
  static int64_t enemy_max_hp(int64_t number, const Tuning& tuning = {}) {
    return number * tuning.enemy_base_hp;
  }
  // Uniform over FIRE to DARK, never TIME, never `last`.
  static SpElement draw_enemy_element(Random& random, SpElement last);
  // The pop sound's pitch for the n-th combo of a move.
  static double pop_pitch(int combo);
  static int64_t reward_coins(int64_t score) { return score > 0 ? score / 100 : 0; }
  static int64_t reward_pulls(int64_t coins) { return coins > 0 ? coins / 50 : 0; }
};

}  // namespace app

/*
 * Computes matches, refills and battle numbers on plain values, with no state between calls. A
 * move alternates two steps on one Field: find_combos reports the cells to remove, and once the
 * caller has set them to EMPTY, refill closes the gaps and draws new elements. Randomness comes
 * only from the Random passed in, so the order of draws decides the outcome.
 */
#include "game/g_sliding_puzzle/sp_rules.h"

#include <algorithm>

namespace app {

SpRules::Field SpRules::random_field(Random& random) {
  Field field{};
  // Runs are not checked for, so a new field may already hold combos.
  for (int8_t& e : field) e = int8_t(random.below(ELEMENT_COUNT));
  return field;
}

std::vector<SpRules::Combo> SpRules::find_combos(const Field& field) {
  std::vector<Combo> combos;
  std::array<bool, CELL_COUNT> seen{};
  std::vector<int> island;
  island.reserve(CELL_COUNT);
  for (int column = 0; column < COLUMN_COUNT; ++column) {
    for (int row = 0; row < ROW_COUNT; ++row) {
      const int start = index_of(row, column);
      const int8_t element = field[start];
      if (seen[start] || element == EMPTY) continue;
      // The island: every cell of the element reachable through the four side neighbours.
      island.clear();
      island.push_back(start);
      // Marked when queued, not when visited, so that no cell enters the island twice.
      seen[start] = true;
      // The island is its own queue: size() is read again on each turn because the body appends to
      // it.
      for (size_t k = 0; k < island.size(); ++k) {
        const int r = island[k] / COLUMN_COUNT, c = island[k] % COLUMN_COUNT;
        const int neighbours[4][2] = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
        for (const auto& n : neighbours) {
          // Must come before index_of: row 0, column 6 would give index 6, which is the first cell
          // of row 1.
          if (n[0] < 0 || n[0] >= ROW_COUNT || n[1] < 0 || n[1] >= COLUMN_COUNT) continue;
          const int i = index_of(n[0], n[1]);
          if (seen[i] || field[i] != element) continue;
          seen[i] = true;
          island.push_back(i);
        }
      }
      if (int(island.size()) < MATCH_THRESHOLD) continue;
      // Runs of three or more within the island, across and down.
      std::array<bool, CELL_COUNT> in_island{}, marked{};
      for (int i : island) in_island[i] = true;
      for (int r = 0; r < ROW_COUNT; ++r) {
        for (int c = 0; c < COLUMN_COUNT;) {
          int end = c;
          while (end < COLUMN_COUNT && in_island[index_of(r, end)]) ++end;
          if (end - c >= MATCH_THRESHOLD)
            for (int k = c; k < end; ++k) marked[index_of(r, k)] = true;
          // Goes on after the run, or one cell further when there was none; without the + 1 the
          // loop would never end. With columns 1 to 4 in the island, c = 1 gives end = 5, four
          // cells are marked and the scan resumes at 5.
          c = end == c ? c + 1 : end;
        }
      }
      for (int c = 0; c < COLUMN_COUNT; ++c) {
        for (int r = 0; r < ROW_COUNT;) {
          int end = r;
          while (end < ROW_COUNT && in_island[index_of(end, c)]) ++end;
          if (end - r >= MATCH_THRESHOLD)
            for (int k = r; k < end; ++k) marked[index_of(k, c)] = true;
          r = end == r ? r + 1 : end;
        }
      }
      Combo combo;
      // Island cells outside a run stay on the field. A row of three with a fourth cell below its
      // end gives a combo of three, and an L of three cells gives none.
      for (int i : island)
        if (marked[i]) combo.push_back(i);
      if (!combo.empty()) combos.push_back(std::move(combo));
    }
  }
  return combos;
}

int SpRules::reinforced_owed(const std::vector<Combo>& combos) {
  return int(std::count_if(combos.begin(), combos.end(),
                           [](const Combo& c) { return int(c.size()) >= REINFORCE_SIZE; }));
}

SpRules::Sources SpRules::refill(Field& field, Random& random) {
  Sources sources{};
  for (int column = 0; column < COLUMN_COUNT; ++column) {
    int target = ROW_COUNT - 1;
    // Going from the bottom up keeps target at or below row, so the in-place write never covers an
    // element not yet read.
    for (int row = ROW_COUNT - 1; row >= 0; --row) {
      const int8_t e = field[index_of(row, column)];
      if (e == EMPTY) continue;
      field[index_of(target, column)] = e;
      sources[index_of(target, column)] = int8_t(row);
      --target;
    }
    // Target stops just above the fallen elements, so this is the number of gaps. With rows 1 and
    // 3 empty, rows 4, 2 and 0 land on 4, 3 and 2, gone is 2, and rows 0 and 1 get sources -2 and
    // -1.
    const int gone = target + 1;
    for (int row = 0; row < gone; ++row) {
      field[index_of(row, column)] = int8_t(random.below(ELEMENT_COUNT));
      sources[index_of(row, column)] = int8_t(row - gone);
    }
  }
  return sources;
}

bool SpRules::beats(SpElement attacker, SpElement defender) {
  using E = SpElement;
  switch (attacker) {
    case E::FIRE:
      return defender == E::EARTH;
    case E::EARTH:
      return defender == E::WATER;
    case E::WATER:
      return defender == E::FIRE;
    case E::DARK:
      return defender == E::LIGHT;
    case E::LIGHT:
      return defender == E::DARK;
    case E::TIME:
      return false;
  }
  // Reached only by a value outside the enumerators, which a cast from an integer can produce.
  return false;
}

int64_t SpRules::combo_damage(int orbs, int reinforced, SpElement element, SpElement enemy,
                              const Tuning& tuning) {
  // With the default tuning, 5 orbs of which 2 are reinforced give 5 + 2 * 2 = 9, or 18 when the
  // elements are equal.
  const int64_t base = int64_t(orbs) + int64_t(reinforced) * tuning.reinforced_orb_bonus;
  return element == enemy ? base * tuning.element_beat_multiplier : base;
}

double SpRules::countdown_after_move(double countdown, int init_combo, int64_t bank, int combo,
                                     const Tuning& tuning) {
  countdown = std::max(0.0, countdown);
  // With the defaults, a countdown of 10 and a first pass of 1 combo leave 8; a bank of 5 with 4
  // combos then adds 5 * 0.4 * 4 = 8, giving 16.
  countdown = std::max(0.0, countdown - std::max(0, tuning.min_init_combo - init_combo));
  if (bank > 0)
    countdown = std::min(tuning.max_countdown,
                         countdown + double(bank) * tuning.countdown_recovery_rate * combo);
  return countdown;
}

SpElement SpRules::draw_enemy_element(Random& random, SpElement last) {
  SpElement e;
  // below(5) leaves out TIME, whose value is 5. Four other elements always remain, so the loop can
  // end, and a last of TIME accepts the first draw.
  do e = SpElement(random.below(5));
  while (e == last);
  return e;
}

double SpRules::pop_pitch(int combo) {
  // The first combo plays at 1.0 and the second at 1.15; the cap of 5 takes hold from the 28th.
  return std::min(5.0, 1.0 + (combo - 1) * 0.15);
}

}  // namespace app

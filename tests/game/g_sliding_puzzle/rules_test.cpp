// Sliding Puzzle rules: which shapes make combos and owe reinforced orbs, the refill, which
// element beats which, and the battle's arithmetic.
#include "game/g_sliding_puzzle/sp_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace app {
namespace {

using Field = SpRules::Field;

// Five rows of six characters: '0'..'5' an element, '.' a filler that never matches (the
// fillers alternate between two elements chosen to break every run).
Field parse(const char* rows) {
  Field f{};
  const std::string text(rows);
  int i = 0;
  for (char ch : text) {
    if (ch == ' ' || ch == '\n') continue;
    if (ch == '.') {
      // A checkerboard of WATER and LIGHT never makes a run of three by itself.
      const int r = i / 6, c = i % 6;
      f[i] = int8_t((r + c) % 2 ? SpElement::WATER : SpElement::LIGHT);
    } else {
      f[i] = int8_t(ch - '0');
    }
    ++i;
  }
  EXPECT_EQ(i, SpRules::CELL_COUNT);
  return f;
}

struct ComboCase {
  const char* name;
  const char* field;
  std::vector<size_t> sizes;  // combo sizes in the order found
  int owed;
};

TEST(SpRulesTest, CombosAndReinforcedOrbsOwed) {
  const ComboCase cases[] = {
      {"a cross of 3 + 3 is one combo of five", "..0... .000.. ..0... ...... ......", {5}, 1},
      {"a 2 x 2 square makes none", "00.... 00.... ...... ...... ......", {}, 0},
      {"an L of two and two makes none", "0..... 00.... .0.... ...... ......", {}, 0},
      {"a line of five and a separate three", "00000. ...... 222... ...... ......", {5, 3}, 1},
      {"two lines of five", "00000. ...... 22222. ...... ......", {5, 5}, 2},
      {"touching lines of one element are one combo", "000... 0..... 000... ...... ......", {7}, 1},
      {"lines of one element apart are two", "000... ...... 000... ...... ......", {3, 3}, 0},
      {"orbs of the island outside every run stay", "0000.. 0..... ...... ...... ......", {4}, 0},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto combos = SpRules::find_combos(parse(c.field));
    std::vector<size_t> sizes;
    for (const auto& combo : combos) sizes.push_back(combo.size());
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(SpRules::reinforced_owed(combos), c.owed);
  }
}

TEST(SpRulesTest, IslandsAreFoundColumnByColumnFromTheLeft) {
  // The EARTH line starts in column 0, row 2; the FIRE line in column 1, row 0.
  const auto combos = SpRules::find_combos(parse(".000.. ...... 222... ...... ......"));
  ASSERT_EQ(combos.size(), 2u);
  EXPECT_EQ(combos[0].front(), SpRules::index_of(2, 0));
  EXPECT_EQ(combos[1].front(), SpRules::index_of(0, 1));
}

TEST(SpRulesTest, RefillDropsTheRestAndFillsFromAbove) {
  Field f = parse("...... ...... ...... ...... ......");
  const Field before = f;
  // Two cells gone from column 0 (rows 1 and 3), none elsewhere.
  f[SpRules::index_of(1, 0)] = SpRules::EMPTY;
  f[SpRules::index_of(3, 0)] = SpRules::EMPTY;
  engine::Random random(7);
  const auto sources = SpRules::refill(f, random);
  EXPECT_EQ(f[SpRules::index_of(4, 0)], before[SpRules::index_of(4, 0)]);
  EXPECT_EQ(f[SpRules::index_of(3, 0)], before[SpRules::index_of(2, 0)]);
  EXPECT_EQ(f[SpRules::index_of(2, 0)], before[SpRules::index_of(0, 0)]);
  EXPECT_EQ(sources[SpRules::index_of(2, 0)], 0);
  // The two new ones start two rows above their cells.
  EXPECT_EQ(sources[SpRules::index_of(0, 0)], -2);
  EXPECT_EQ(sources[SpRules::index_of(1, 0)], -1);
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) EXPECT_TRUE(SpRules::is_element(f[i]));
  for (int c = 1; c < SpRules::COLUMN_COUNT; ++c)
    for (int r = 0; r < SpRules::ROW_COUNT; ++r)
      EXPECT_EQ(sources[SpRules::index_of(r, c)], r) << r << "," << c;
}

TEST(SpRulesTest, BeatsTable) {
  using E = SpElement;
  const std::set<std::pair<E, E>> wins = {{E::FIRE, E::EARTH},
                                          {E::EARTH, E::WATER},
                                          {E::WATER, E::FIRE},
                                          {E::DARK, E::LIGHT},
                                          {E::LIGHT, E::DARK}};
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 6; ++b)
      EXPECT_EQ(SpRules::beats(E(a), E(b)), wins.count({E(a), E(b)}) == 1) << a << " " << b;
}

TEST(SpRulesTest, ComboAndMoveDamage) {
  using E = SpElement;
  // Three FIRE against FIRE: doubled; against EARTH: plain.
  EXPECT_EQ(SpRules::move_damage(SpRules::combo_damage(3, 0, E::FIRE, E::FIRE), 1), 6);
  EXPECT_EQ(SpRules::move_damage(SpRules::combo_damage(3, 0, E::FIRE, E::EARTH), 1), 3);
  // Two first-pass combos and one cascade of three each, no matching element.
  const int64_t sum = 3 * SpRules::combo_damage(3, 0, E::WATER, E::DARK);
  EXPECT_EQ(SpRules::move_damage(sum, 3), 27);
  // Each reinforced orb adds two.
  EXPECT_EQ(SpRules::combo_damage(5, 2, E::LIGHT, E::DARK), 9);
}

TEST(SpRulesTest, CountdownCostAndTimeBank) {
  struct Case {
    double countdown;
    int init_combo;
    int64_t bank;
    int combo;
    double expected;
  };
  const Case cases[] = {
      {30, 1, 0, 1, 28},    // one combo costs 2 s
      {30, 0, 0, 0, 27},    // no combo costs 3 s
      {30, 2, 0, 3, 29},    // two first-pass combos cost 1 s
      {30, 3, 0, 3, 30},    // three cost nothing
      {1, 0, 0, 0, 0},      // never below 0
      {-2, 2, 0, 2, 0},     // a spent countdown is held at 0 first
      {20, 2, 3, 2, 21.4},  // TIME 3-combo in a 2-combo move: -1 then +2.4
      {29.5, 2, 3, 2, 30},  // never above 30
      {0.5, 1, 3, 2, 2.4},  // the bank saves a spent countdown
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SpRules::countdown_after_move(c.countdown, c.init_combo, c.bank, c.combo),
                c.expected, 1e-9)
        << c.countdown << " " << c.init_combo << " " << c.bank << " " << c.combo;
  }
}

TEST(SpRulesTest, EnemyElementIsNeverTimeNorTheLastDrawn) {
  engine::Random random(20261231);
  SpElement last = SpElement::FIRE;
  std::set<SpElement> seen;
  for (int k = 0; k < 500; ++k) {
    const SpElement e = SpRules::draw_enemy_element(random, last);
    EXPECT_NE(e, SpElement::TIME);
    EXPECT_NE(e, last);
    seen.insert(e);
    last = e;
  }
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(SpRules::enemy_max_hp(3), 300);
}

TEST(SpRulesTest, PopPitchAndReward) {
  EXPECT_DOUBLE_EQ(SpRules::pop_pitch(1), 1.0);
  EXPECT_DOUBLE_EQ(SpRules::pop_pitch(3), 1.3);
  EXPECT_DOUBLE_EQ(SpRules::pop_pitch(27), 4.9);
  EXPECT_DOUBLE_EQ(SpRules::pop_pitch(28), 5.0);
  EXPECT_DOUBLE_EQ(SpRules::pop_pitch(100), 5.0);
  EXPECT_EQ(SpRules::reward_coins(999), 9);
  EXPECT_EQ(SpRules::reward_pulls(49), 0);
  EXPECT_EQ(SpRules::reward_pulls(50), 1);
  EXPECT_EQ(SpRules::reward_coins(0), 0);
}

}  // namespace
}  // namespace app

// The pillar field: a reset lays the row out from x 200 in the given ranges (negative bounds
// take the fallbacks), scrolling recycles the oldest pillars a screen behind the player to a gap
// beyond the far end with new numbers, and the nearest pillar takes the older on a tie.
#include <gtest/gtest.h>

#include "game/g_bounce/pillar_manager.h"

namespace app {
namespace {

void expect_row(const PillarManager& m, bounce_rules::PillarRanges r) {
  const auto& row = m.get_pillars();
  for (size_t i = 0; i < row.size(); ++i) {
    EXPECT_FLOAT_EQ(row[i]->get_position().y, m.get_spawn_y());
    EXPECT_GE(row[i]->get_pillar_width(), r.width.min);
    EXPECT_LE(row[i]->get_pillar_width(), r.width.max);
    if (i == 0) continue;
    EXPECT_EQ(row[i]->absolute_index, row[i - 1]->absolute_index + 1);
    const float gap = row[i]->get_position().x - row[i - 1]->get_right_edge();
    EXPECT_GE(gap, r.gap.min - 1e-3f) << i;
    EXPECT_LE(gap, r.gap.max + 1e-3f) << i;
  }
}

TEST(PillarManagerTest, ResetLaysTheRowOutWithFallbacksForNegativeBounds) {
  PillarManager m;
  engine::Random random(42);
  m.set_random(&random);
  m.reset(914, 6, 50, 80, -1, -1);
  ASSERT_EQ(m.get_pillars().size(), 6u);
  EXPECT_FLOAT_EQ(m.get_pillars()[0]->get_position().x, 200);
  EXPECT_EQ(m.get_pillars()[0]->absolute_index, 0);
  expect_row(m, {{50, 80}, {150, 250}});
  // A second reset starts over: new pillars, numbers from 0, nothing recycled.
  m.reset(500);
  ASSERT_EQ(m.get_pillars().size(), 10u);
  EXPECT_EQ(m.get_child_count(), 10);
  EXPECT_EQ(m.get_pillars()[0]->absolute_index, 0);
  EXPECT_EQ(m.get_pillar_count(), 0);
  expect_row(m, {{80, 120}, {150, 250}});
}

TEST(PillarManagerTest, ScrollingRecyclesTheOldestBeyondTheFarEnd) {
  PillarManager m;
  engine::Random random(7);
  m.set_random(&random);
  m.reset(914, 10, 80, 120, 160, 260);
  const float first = m.get_pillars()[0]->get_position().x;
  // Not yet a screen behind: everything slides by 200 px/s.
  m.scroll(0.5, 200, 720);
  EXPECT_FLOAT_EQ(m.get_pillars()[0]->get_position().x, first - 100);
  EXPECT_EQ(m.get_pillar_count(), 0);
  int recycled = 0;
  for (int i = 0; i < 40; ++i) {
    m.scroll(1.0 / 60 * 10, 200, 720);
    for (BouncePillar* p : m.get_pillars()) EXPECT_GE(p->get_position().x, 200 - 720);
    recycled = m.get_pillar_count();
  }
  ASSERT_GT(recycled, 0);
  expect_row(m, {{80, 120}, {160, 260}});
  EXPECT_EQ(m.get_pillars().back()->absolute_index, 9 + recycled);
  EXPECT_EQ(m.get_child_count(), 10);
  // A recycled pillar never appears on screen: past the player's x plus the visible width.
  m.reset(914, 2, 80, 80, 160, 160);
  m.scroll(5, 200, 720);  // both a screen behind at once
  EXPECT_EQ(m.get_pillar_count(), 2);
  EXPECT_GE(m.get_pillars()[0]->get_position().x, 200 + 720 + 160);
}

TEST(PillarManagerTest, NearestPillarTakesTheOlderOnATie) {
  PillarManager m;
  EXPECT_EQ(m.get_nearest_pillar(0), nullptr);
  m.reset(914, 3, 100, 100, 100, 100);  // centres 200, 350, 500
  EXPECT_EQ(m.get_nearest_pillar(275)->absolute_index, 0);
  EXPECT_EQ(m.get_nearest_pillar(276)->absolute_index, 1);
  EXPECT_EQ(m.get_nearest_pillar(9000)->absolute_index, 2);
}

}  // namespace
}  // namespace app

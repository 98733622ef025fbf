// The die's roll: the shipped pacing curve reaches its maximum inside its domain, a roll slows
// down and sounds about ten times, the result is the last face shown, and a curve that never
// reaches its maximum still ends once its clock is past the domain.
#include "game/g_ludo/dice_roller.h"

#include <gtest/gtest.h>

#include "engine/testing/headless_tree.h"

namespace app {
namespace {

TEST(DiceRollerTest, ShippedCurveReachesItsMaximumInsideItsDomain) {
  auto c = DiceRoller::make_pacing_curve();
  EXPECT_FLOAT_EQ(c->sample_baked(c->get_min_domain()), c->get_min_value());
  float at_max = -1, last = c->get_min_value();
  for (float x = c->get_min_domain(); x <= c->get_max_domain(); x += 0.01f) {
    const float y = c->sample_baked(x);
    EXPECT_GE(y + 1e-4f, last) << x;  // never falls back
    last = y;
    if (at_max < 0 && y >= c->get_max_value()) at_max = x;
  }
  ASSERT_GE(at_max, 0);
  EXPECT_LT(at_max, c->get_max_domain());
  // Fast first: half the range in the first fifth of the domain.
  EXPECT_GT(c->sample_baked(c->get_max_domain() / 5), 0.5f);
}

struct Rolled {
  engine::testing::HeadlessTree ht;
  DiceRoller* die;
  int result = 0;
  int results = 0;
  Rolled() {
    die = ht.root()->add_new_child<DiceRoller>("Die", 1);
    die->rolled.connect([this](int v) {
      result = v;
      ++results;
    });
    die->enable(true);
  }
};

TEST(DiceRollerTest, ARollSlowsDownSoundsAboutTenTimesAndEndsOnItsLastFace) {
  Rolled r;
  engine::Random random(7);
  r.die->set_random(&random);
  r.die->roll();
  EXPECT_TRUE(r.die->is_rolling());
  r.die->roll();  // a second press during the roll changes nothing
  ASSERT_TRUE(r.ht.advance_until([&] { return r.results > 0; }, 3));
  EXPECT_EQ(r.results, 1);
  EXPECT_EQ(r.result, r.die->face());
  EXPECT_EQ(r.die->value, r.result);
  EXPECT_GE(r.result, 1);
  EXPECT_LE(r.result, 6);
  EXPECT_GE(r.die->pop_count(), 8);
  EXPECT_LE(r.die->pop_count(), 10);
  EXPECT_GT(r.die->face_changes(), 15);  // a face a frame at first, then fewer
  EXPECT_LT(r.die->face_changes(), 101);
  r.ht.advance_seconds(2);
  EXPECT_EQ(r.results, 1);
}

TEST(DiceRollerTest, ACurveShortOfItsMaximumEndsAfterItsDomain) {
  Rolled r;
  auto flat = engine::make_ref<engine::Curve>();
  flat->set_max_domain(0.5f);
  flat->add_point({0, 0});
  flat->add_point({0.5f, 0.4f});
  r.die->curve = flat;
  r.die->roll();
  r.ht.advance_seconds(0.45);
  EXPECT_EQ(r.results, 0);
  ASSERT_TRUE(r.ht.advance_until([&] { return r.results > 0; }, 0.2));
  EXPECT_EQ(r.result, r.die->face());
}

TEST(DiceRollerTest, AStoppedOrDisabledDieSendsNothing) {
  Rolled r;
  r.die->roll();
  r.ht.advance_frames(3);
  r.die->stop();
  r.ht.advance_seconds(2);
  EXPECT_EQ(r.results, 0);
  EXPECT_FALSE(r.die->is_rolling());
  r.die->enable(false);
  r.die->roll();
  r.ht.advance_seconds(2);
  EXPECT_EQ(r.results, 0);
}

}  // namespace
}  // namespace app

// CPU particles: one-shot bursts end once, continuous emitters keep their amount, pause
// freezes them, and what they draw follows them.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/gradient.h"
#include "engine/scene2d/cpu_particles_2d.h"
#include "engine/scene2d/scene_fixture.h"

namespace engine::testing {
namespace {

class ParticlesTest : public SceneFixture {
 protected:
  CPUParticles2D* burst(int amount, double lifetime, float explosiveness) {
    auto* p = add<CPUParticles2D>(root(), "burst");
    p->set_one_shot(true);
    p->set_amount(amount);
    p->set_lifetime(lifetime);
    p->set_explosiveness(explosiveness);
    p->set_initial_velocity(100, 200);
    p->set_spread(180);
    p->finished.connect([this] { ++finished; });
    return p;
  }
  int finished = 0;
};

TEST_F(ParticlesTest, OneShotBurstDiesAndFinishesExactlyOnce) {
  struct Case {
    float explosiveness;
    float randomness;
    int frames_alive_at_least;  // frames in which some particle is alive
  };
  for (const Case c : {Case{1, 0, 29}, Case{0, 0, 55}, Case{0.5f, 0.8f, 10}}) {
    SCOPED_TRACE(c.explosiveness);
    finished = 0;
    auto* p = burst(12, 0.5, c.explosiveness);
    p->set_lifetime_randomness(c.randomness);
    int alive_frames = 0, max_alive = 0;
    for (int i = 0; i < 120; ++i) {
      frame();
      alive_frames += p->get_active_count() > 0;
      max_alive = std::max(max_alive, p->get_active_count());
      if (p->get_active_count() > 0) {
        EXPECT_EQ(finished, 0) << "finished before the end";
      }
    }
    EXPECT_EQ(p->get_active_count(), 0);
    EXPECT_FALSE(p->is_emitting());
    EXPECT_EQ(finished, 1);
    EXPECT_GE(alive_frames, c.frames_alive_at_least);
    EXPECT_LE(alive_frames, 61);  // a one-shot cycle plus one lifetime at most
    if (c.explosiveness == 1) {
      EXPECT_EQ(max_alive, 12);
    }

    // Restarting runs the burst again, and finishes once more.
    p->restart();
    frame(120);
    EXPECT_EQ(finished, 2);
    p->queue_free();
    frame();
  }
}

TEST_F(ParticlesTest, ContinuousEmitterKeepsItsAmountAliveAndNeverFinishes) {
  auto* p = add<CPUParticles2D>(root(), "rain");
  p->set_amount(10);
  p->set_lifetime(0.5);
  p->finished.connect([this] { ++finished; });
  frame(31);  // past the first cycle: every slot has been emitted
  for (int i = 0; i < 60; ++i) {
    frame();
    EXPECT_GE(p->get_active_count(), 9) << i;
  }
  EXPECT_EQ(finished, 0);
  // Stopping lets the particles alive run out, then finishes.
  p->set_emitting(false);
  frame(40);
  EXPECT_EQ(p->get_active_count(), 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(ParticlesTest, PausedTreeFreezesPausableParticles) {
  auto* p = burst(5, 0.5, 1);
  frame(3);
  ASSERT_EQ(p->get_active_count(), 5);
  tree.set_paused(true);
  frame(120);
  EXPECT_EQ(p->get_active_count(), 5);
  EXPECT_EQ(finished, 0);
  // The ribbon runs always: it goes on while paused.
  p->set_process_mode(ProcessMode::kAlways);
  frame(40);
  EXPECT_EQ(p->get_active_count(), 0);
  EXPECT_EQ(finished, 1);
}

TEST_F(ParticlesTest, DrawnParticlesShowWhereTheyAreAndVanishWhenDead) {
  viewport.set_clear_color(colors::kBlack);
  auto* p = burst(4, 0.5, 1);
  p->set_initial_velocity(0, 0);
  p->set_gravity({0, 0});
  p->set_scale_amount(80, 80);
  p->set_position({360, 640});
  auto ramp =
      make_ref<Gradient>(std::vector<float>{0, 1}, std::vector<Color>{{1, 0, 0, 1}, {1, 0, 0, 1}});
  p->set_color_ramp(ramp);
  frame();
  EXPECT_TRUE(near_color(fresh({360, 640}), {1, 0, 0, 1}));
  EXPECT_TRUE(near_color(fresh({460, 640}), colors::kBlack));
  // Global coordinates: moving the emitter leaves its particles where they were.
  p->set_position({100, 100});
  EXPECT_TRUE(near_color(fresh({360, 640}), {1, 0, 0, 1}));
  frame(40);
  EXPECT_TRUE(near_color(fresh({360, 640}), colors::kBlack));
}

TEST_F(ParticlesTest, BadSettingsAreRefusedWithAnError) {
  LogCapture log;
  auto* p = add<CPUParticles2D>(root(), "p");
  p->set_amount(0);
  EXPECT_EQ(p->get_amount(), 1);
  p->set_lifetime(-1);
  EXPECT_EQ(p->get_lifetime(), 1.0);
  EXPECT_TRUE(log.contains("Particle amount must be at least 1"));
  EXPECT_TRUE(log.contains("Particle lifetime must be positive"));
}

}  // namespace
}  // namespace engine::testing

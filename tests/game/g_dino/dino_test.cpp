// Dino: the dinosaur's states and its duck in the air, the score and time-scale law over a
// minute of play, the spikes across a revive and an empty pool, a scripted run that jumps and
// ducks past everything, the reward, the record and the time scale back at 1.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/io/file_writer.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "game/g_dino/dino_rules.h"
#include "game/g_dino/g_dino.h"
#include "game/score_reward.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using DState = Dino::State;
using State = Game::State;

struct Fixture {
  // Declared first and so destroyed last: the temporary user directory outlives the tree and the
  // record manager inside it.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport{ht.tree()};
  engine::Random random{58};
  // The tree owns the game through add_child, and this pointer just borrows it.
  GDino* game = nullptr;
  std::vector<Dictionary> stopped;

  Fixture() {
    // The record manager enters the tree before the game, so it is already there when the game is
    // added.
    ht.root()->add_new_child<RecordManager>();
    auto g = std::make_unique<GDino>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_dino");
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    ht.advance_frames(2);
  }
  Dino* dino() { return game->_dino; }
  DinoSpikeManager* spikes() { return game->_spike_manager; }
  double time_scale() { return ht.tree().get_time_scale(); }
  void start() {
    // The detached start goes on as frames advance, so the helper has to step the tree until the
    // state changes.
    game->start_async().detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
  }
  // No spike now or later: the run goes on undisturbed.
  void disarm() {
    // The wait of a million seconds is set before start(), so that the timer begun there has no
    // shorter one to pick. Clearing and hiding then deal with spikes already out.
    spikes()->durations = {1e6};
    spikes()->start();
    spikes()->clear();
    for (DinoSpike* s : spikes()->spikes()) s->hide();
  }
  void steps(int n = 1) { ht.advance_frames(n); }
  bool wait_state(DState s, double limit = 5) {
    return ht.advance_until([&] { return dino()->state() == s; }, limit);
  }
};

TEST(DinoTest, TheStateTableTakesAJumpFromTheGroundOnlyAndIgnoresTheRest) {
  using dino::Event;
  using dino::next_state;
  struct Case {
    DState from;
    Event event;
    bool on_ground;
    // An empty result means the event is ignored and the state stays as it was.
    std::optional<DState> to;
  } cases[] = {
      {DState::IDLE, Event::JUMP, false, DState::JUMP},  // always
      {DState::RUN, Event::JUMP, true, DState::JUMP},
      {DState::RUN, Event::JUMP, false, std::nullopt},
      {DState::DUCK, Event::JUMP, false, std::nullopt},
      {DState::JUMP, Event::JUMP, true, std::nullopt},
      {DState::JUMP, Event::RUN, false, std::nullopt},  // a landing needs the ground
      {DState::JUMP, Event::RUN, true, DState::RUN},
      {DState::DUCK, Event::RUN, false, DState::RUN},
      {DState::IDLE, Event::DIE, true, std::nullopt},
      {DState::DEAD, Event::REVIVE, false, DState::RUN},
      {DState::RUN, Event::REVIVE, true, std::nullopt},
      {DState::DEAD, Event::JUMP, true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(next_state(c.from, c.event, c.on_ground), c.to)
        << int(c.from) << " " << int(c.event) << " " << c.on_ground;
}

TEST(DinoTest, AJumpFromTheGroundOnlyAndNeverDuringAJump) {
  Fixture f;
  EXPECT_EQ(f.dino()->state(), DState::IDLE);
  f.dino()->jump();  // from IDLE always
  EXPECT_EQ(f.dino()->state(), DState::JUMP);
  f.dino()->restart();
  EXPECT_EQ(f.dino()->state(), DState::IDLE);
  f.start();
  f.disarm();
  f.steps(2);
  f.dino()->jump();
  EXPECT_EQ(f.dino()->state(), DState::JUMP);
  f.steps(10);
  // No frame passes between this reading and the one after the second jump, so gravity cannot
  // account for a difference. A jump that wrongly took effect would set the speed back to -800.
  const float vy = f.dino()->velocity.y;
  f.dino()->jump();
  EXPECT_EQ(f.dino()->state(), DState::JUMP);
  EXPECT_FLOAT_EQ(f.dino()->velocity.y, vy);
  ASSERT_TRUE(f.wait_state(DState::RUN));
  f.steps(2);
  ASSERT_TRUE(f.dino()->is_touching_ground());

  // RUN and DUCK lifted off the ground (as after a ledge) cannot jump.
  for (bool ducking : {false, true}) {
    SCOPED_TRACE(ducking ? "duck" : "run");
    if (ducking) f.dino()->duck();
    EXPECT_EQ(f.dino()->state(), ducking ? DState::DUCK : DState::RUN);
    // With its physics off the dinosaur hangs 400 above the ground instead of falling back, while
    // the two steps let the ground contact update.
    f.dino()->set_physics_process(false);
    f.dino()->set_position({f.dino()->get_position().x, -400});
    f.steps(2);
    EXPECT_FALSE(f.dino()->is_touching_ground());
    f.dino()->jump();
    EXPECT_EQ(f.dino()->state(), ducking ? DState::DUCK : DState::RUN);
    // Back at ground height, with physics on again, the same jump must now succeed. This shows
    // that the missing ground refused it before, not the state.
    f.dino()->set_position({f.dino()->get_position().x, 0});
    f.dino()->set_physics_process(true);
    f.steps(2);
    f.dino()->jump();
    EXPECT_EQ(f.dino()->state(), DState::JUMP);
    // Landing ends in RUN, also after a jump out of DUCK, which is the state the next pass starts
    // from.
    ASSERT_TRUE(f.wait_state(DState::RUN));
    f.steps(2);
  }
}

TEST(DinoTest, ADuckInTheAirTurnsTheRiseIntoAFallAndSpeedsASlowFall) {
  // Below the limit of 1200 the duck adds 1200, so -800 becomes 400 and 1199 becomes 2399, well
  // past the limit. From 1200 on the speed is left alone, so repeated ducks cannot add up without
  // end.
  EXPECT_FLOAT_EQ(dino::duck_speed(-800, 1200), 400);
  EXPECT_FLOAT_EQ(dino::duck_speed(400, 1200), 1600);
  EXPECT_FLOAT_EQ(dino::duck_speed(1199, 1200), 2399);
  EXPECT_FLOAT_EQ(dino::duck_speed(1200, 1200), 1200);

  Fixture f;
  f.dino()->jump();
  EXPECT_FLOAT_EQ(f.dino()->velocity.y, -800);
  f.steps(3);
  const float rising = f.dino()->velocity.y;
  // The speed is now between -800 and -600. The first duck brings it to between 400 and 600, still
  // under 1200, which is why the second duck below adds its full 1200 as well.
  ASSERT_LT(rising, -600);
  f.dino()->duck();
  EXPECT_EQ(f.dino()->state(), DState::JUMP);
  EXPECT_FLOAT_EQ(f.dino()->velocity.y, rising + 1200);
  f.dino()->duck();
  EXPECT_FLOAT_EQ(f.dino()->velocity.y, rising + 2400);
  EXPECT_FALSE(f.dino()->is_ducking_shape());
  // The fast fall still lands, into a run.
  ASSERT_TRUE(f.wait_state(DState::RUN, 1));
}

TEST(DinoTest, DuckingSwapsTheOutlinesAtTheFrameEnd) {
  Fixture f;
  f.start();
  f.game->duck();
  EXPECT_EQ(f.dino()->state(), DState::DUCK);
  // The state changes at once but the outline waits for the end of the frame, so code that reads
  // both in the same frame sees them disagree.
  EXPECT_FALSE(f.dino()->is_ducking_shape());
  f.steps(1);
  EXPECT_TRUE(f.dino()->is_ducking_shape());
  EXPECT_TRUE(f.dino()->_area_stand->is_disabled());
  f.game->run();
  f.steps(1);
  EXPECT_FALSE(f.dino()->is_ducking_shape());
  EXPECT_FALSE(f.dino()->_area_stand->is_disabled());
}

TEST(DinoTest, TheStartHopScoresNothingAndAMinuteOfPlayFollowsTheLaw) {
  Fixture f;
  f.game->start_async().detach();
  f.steps(1);
  EXPECT_EQ(f.game->state(), State::STARTING);
  EXPECT_EQ(f.dino()->state(), DState::JUMP);
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  // The hop is in place and scored nothing: only the frame that saw the start counts.
  EXPECT_LT(f.game->get_score(), 0.1);
  EXPECT_LT(f.dino()->get_position().x, 7);
  f.disarm();
  // The score grows by 5 a second times the time scale, and the scale is 1 + score / 500. Growth
  // thus feeds on itself, which gives the exponential law with 5 / 500 = 1 / 100 as its rate.
  f.ht.advance_seconds(60);
  // 500 (e^(60/100) - 1) = 411.1 and 1 + 411 / 500.
  EXPECT_NEAR(f.game->get_score(), 411, 4);
  EXPECT_NEAR(f.time_scale(), 1.82, 0.01);
  EXPECT_NEAR(f.time_scale(), dino::time_scale(f.game->get_score(), 500), 0.01);
  EXPECT_EQ(f.dino()->state(), DState::RUN);
  // The camera and the ground kept up with the run.
  const float x = f.dino()->get_position().x;
  // The mean time scale over the minute is (100 / 60)(e^0.6 - 1) = 1.37, so a factor of 1.3 leaves
  // some slack while still failing a run at constant speed.
  EXPECT_GT(x, 400 * 60 * 1.3);
  EXPECT_NEAR(f.game->_ground->get_position().x, x, 30);
  EXPECT_NEAR(f.game->_camera->get_position().x, x, 30);
}

TEST(DinoTest, ASpikeEndsTheRunAndTheRecordKeepsTheBest) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }, 20));
  EXPECT_EQ(f.dino()->state(), DState::DEAD);
  EXPECT_DOUBLE_EQ(f.time_scale(), 1);
  ASSERT_EQ(f.stopped.size(), 1u);
  // The default of -1 makes a missing key fail the checks, since a real score is never below zero
  // here.
  const double score = f.stopped[0].get("score").as_float(-1);
  EXPECT_GT(score, 5);
  // The stop data carries the best score from before this run, 0 for a fresh record, while
  // get_highscore() already returns the new one.
  EXPECT_EQ(f.stopped[0].get("highscore").as_float(-1), 0);
  EXPECT_DOUBLE_EQ(f.game->get_highscore(), score);
  // File writes are queued, so they must be flushed before the record is read back from disk.
  engine::flush_file_writes();
  std::ifstream in(f.dir.file("records/g_dino.json"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\"normal\""), std::string::npos) << text.str();
}

TEST(DinoTest, AReviveParksTheSpikeThatWasHitAndKeepsOneNotYetSeen) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }, 20));
  DinoSpike* hit = nullptr;
  // Nothing reports which spike was hit, so it is found as the visible one within 80 units of the
  // dead dinosaur.
  for (DinoSpike* s : f.spikes()->spikes())
    if (s->is_visible() && std::abs(s->get_position().x - f.dino()->get_position().x) < 80) hit = s;
  ASSERT_NE(hit, nullptr);
  // One more spawned ahead, not yet in view.
  f.spikes()->spawn();
  DinoSpike* ahead = nullptr;
  for (DinoSpike* s : f.spikes()->spikes())
    if (s != hit && s->is_visible()) ahead = s;
  ASSERT_NE(ahead, nullptr);
  // The revive treats spikes by whether they have been on screen, so the test depends on this one
  // still being out of view.
  ASSERT_FALSE(ahead->_notifier->is_on_screen());

  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  f.steps(2);
  EXPECT_EQ(f.dino()->state(), DState::RUN);
  EXPECT_NEAR(f.dino()->get_position().y, 0, 1);
  // Both spikes end at the idle position, so the place alone does not tell them apart. The hit one
  // is hidden and on no collision layer, while the unseen one stays visible and can still be hit.
  EXPECT_EQ(hit->get_position().x, DinoSpikeManager::IDLE_POSITION);
  EXPECT_FALSE(hit->is_visible());
  EXPECT_EQ(hit->get_collision_layer(), DinoLayers::NONE);
  EXPECT_EQ(ahead->get_position().x, DinoSpikeManager::IDLE_POSITION);
  EXPECT_TRUE(ahead->is_visible());
  EXPECT_EQ(ahead->get_collision_layer(), DinoLayers::OBSTACLES);
  // The score survives a revive, and the time scale follows from it, so the run resumes faster
  // than 1.
  EXPECT_GT(f.time_scale(), 1);
}

TEST(DinoTest, ASpawnWithEverySpikeOutPlacesNothingAndWaitsAgain) {
  Fixture f;
  std::vector<float> xs;
  for (DinoSpike* s : f.spikes()->spikes()) {
    // Moving the spikes away from the idle position and showing them leaves the pool with none to
    // hand out. The distinct x values would reveal a spike that spawn() moved anyway.
    s->set_position({5000 + float(xs.size()) * 100, 0});
    s->show();
    xs.push_back(s->get_position().x);
  }
  f.spikes()->spawn();
  for (size_t i = 0; i < xs.size(); ++i)
    EXPECT_EQ(f.spikes()->spikes()[i]->get_position().x, xs[i]);
  EXPECT_FALSE(f.spikes()->_timer->is_stopped());
  const double left = f.spikes()->_timer->get_time_left();
  // No frame has passed since spawn(), so the time left is exactly the wait that was picked and
  // can be compared without a tolerance.
  EXPECT_TRUE(left == 2 || left == 3 || left == 4 || left == 5) << left;
}

// Jumps each ground spike and ducks under each raised one, from what lies ahead at each
// physics step.
TEST(DinoTest, AScriptedRunJumpsAndDucksPastEverySpike) {
  Fixture f;
  f.start();
  int jumps = 0, ducks = 0;
  f.ht.tree().physics_frame.connect([&] {
    Dino* d = f.dino();
    const float x = d->get_position().x;
    bool raised_near = false;
    for (DinoSpike* s : f.spikes()->spikes()) {
      if (!s->is_visible()) continue;
      const float ahead = s->get_position().x - x;
      if (s->is_raised()) {
        // The window reaches 80 units behind the dinosaur, so it stays down until the raised spike
        // has gone by. Standing up at 0 would bring the full outline back under it.
        if (ahead < 150 && ahead > -80) raised_near = true;
      } else if (ahead > 0 && ahead < 160 && d->state() == DState::RUN) {
        // Jumping changes the state to JUMP at once, so the same spike cannot be counted again on
        // later steps.
        d->jump();
        ++jumps;
      }
    }
    // A raised spike that comes near during a jump is handled on the first step after landing,
    // when the state is RUN again.
    if (raised_near && d->state() == DState::RUN) {
      d->duck();
      ++ducks;
    } else if (!raised_near && d->state() == DState::DUCK) {
      d->run();
    }
  });
  f.ht.advance_seconds(40);
  EXPECT_EQ(f.game->state(), State::STARTED);
  // These bounds keep the test from passing on a run that met hardly any spikes.
  EXPECT_GT(jumps, 2);
  EXPECT_GT(ducks, 1);
  // Forty seconds of the score law give 500 (e^0.4 - 1) = 246, so 200 leaves a margin.
  EXPECT_GT(f.game->get_score(), 200);
}

TEST(DinoTest, TheRewardIsACoinPerFiftyPointsAndAPullPerFiftyCoins) {
  struct Case {
    double score;
    int64_t coin, tcg;
  } cases[] = {{0, 0, 0},     {49.9, 0, 0},  {149.9, 2, 0}, {1000, 20, 0},
               {2499, 49, 0}, {2500, 50, 1}, {-5, 0, 0}};
  for (const Case& c : cases) {
    // Both divisions round down, one after the other: 2499 gives 49 coins and no pull, 2500 gives
    // 50 coins and one pull. A negative score counts as zero.
    const ScoreReward r = score_reward(c.score);
    EXPECT_EQ(r.coin, c.coin) << c.score;
    EXPECT_EQ(r.tcg, c.tcg) << c.score;
  }
}

TEST(DinoTest, TheTimeScaleIsOneAfterAStopARestartAndLeaving) {
  Fixture f;
  f.start();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }, 20));
  EXPECT_DOUBLE_EQ(f.time_scale(), 1);
  f.game->revive_async().detach();
  f.steps(30);
  // The scale has to be above 1 first, or the check after the restart would prove nothing.
  ASSERT_GT(f.time_scale(), 1);
  f.game->pause();
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.steps(2);
  EXPECT_DOUBLE_EQ(f.time_scale(), 1);
  EXPECT_EQ(f.game->get_score(), 0);
  EXPECT_EQ(f.dino()->state(), DState::IDLE);
  EXPECT_EQ(f.dino()->get_position(), engine::Vector2());
  for (DinoSpike* s : f.spikes()->spikes())
    EXPECT_EQ(s->get_position().x, DinoSpikeManager::IDLE_POSITION);

  f.start();
  f.disarm();
  f.steps(60);
  ASSERT_GT(f.time_scale(), 1);
  // The time scale belongs to the tree and outlasts the game, so leaving in the middle of a run
  // must put it back, or whatever runs next would be sped up.
  f.ht.root()->remove_child(f.game);
  EXPECT_DOUBLE_EQ(f.time_scale(), 1);
}

}  // namespace
}  // namespace app

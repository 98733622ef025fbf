// What the reflex frame promises, on each of its games: the countdown shrinks per success in
// normal mode and keeps its length in endless mode, running out ends the game, the two modes
// keep separate bests (the end panel shows the best from before the game, the page the new
// one), and after a revive the bar is empty and nothing runs out until the next success.
#include <gtest/gtest.h>

#include <cmath>

#include "client/pages/home/g_horse/g_horse_page.h"
#include "client/pages/home/g_spin_around/g_spin_around_page.h"
#include "client/pages/home/g_step_up/g_step_up_page.h"
#include "client/pages/home/reflex/reflex_fixture.h"

namespace app {
namespace {

struct HorseTraits {
  using Page = GHorsePage;
  static constexpr double INIT_WAIT = 2.0;
  static constexpr int64_t POINTS = 1;
  static constexpr int FLOOR_AT = 299;
  // Each returns how long the action takes to play out.
  static double succeed(Page* p) {
    p->_game->advance(p->_game->current_target());
    return 0;
  }
  static double fail(Page* p) {
    p->_game->advance((p->_game->current_target() + 1) % HorseRules::BUTTON_COUNT);
    return 0;
  }
  static TimeBar* bar(Page* p) { return p->_game->_time_bar; }
  static void quicken(Page*) {}
};

struct SpinAroundTraits {
  using Page = GSpinAroundPage;
  static constexpr double INIT_WAIT = 5.0;
  static constexpr int64_t POINTS = 5;  // the hand right over the centre zone
  static constexpr int FLOOR_AT = 390;
  static double succeed(Page* p) {
    // Judged against the target's angle now, even during its throw.
    p->_game->_hand->set_rotation(p->_game->_trigger->get_rotation());
    p->_game->hit();
    return 0;
  }
  static void quicken(Page*) {}
  static double fail(Page* p) {
    p->_game->_hand->set_rotation(p->_game->_trigger->get_rotation() + 1.5f);
    p->_game->hit();
    return 0;
  }
  static TimeBar* bar(Page* p) { return p->_time_bar; }
};

template <typename T>
class ReflexFrameTest : public ReflexPageFixture<typename T::Page> {
 protected:
  void succeed() { settle(T::succeed(this->page)); }
  void fail() { settle(T::fail(this->page)); }
  void settle(double s) {
    this->frames(1);
    if (s > 0) this->seconds(s);
  }
  TimeBar* bar() { return T::bar(this->page); }
};

struct StepUpTraits {
  using Page = GStepUpPage;
  static constexpr double INIT_WAIT = 2.0;
  static constexpr int64_t POINTS = 1;
  static constexpr int FLOOR_AT = 299;
  static SuRules::Side right_side(Page* p) {
    SuBrickSet* set = p->_game->_brick_set;
    return set->next_brick()->get_global_position().x > p->_game->_player->get_global_position().x
               ? SuRules::RIGHT
               : SuRules::LEFT;
  }
  static double succeed(Page* p) {
    p->_game->advance(right_side(p));
    return p->_game->advance_time + 0.02;  // one step
  }
  static double fail(Page* p) {
    p->_game->advance(right_side(p) == SuRules::LEFT ? SuRules::RIGHT : SuRules::LEFT);
    return p->_game->advance_time + 0.02;
  }
  // At the floor a step lasts as long as the countdown, so one press per step cannot keep up:
  // shorter steps (a scene may set them) leave room between the presses.
  static void quicken(Page* p) { p->_game->advance_time = 0.05; }
  static TimeBar* bar(Page* p) { return p->_time_bar; }
};

using Games = ::testing::Types<HorseTraits, SpinAroundTraits, StepUpTraits>;
TYPED_TEST_SUITE(ReflexFrameTest, Games);

TYPED_TEST(ReflexFrameTest, NormalModeShrinksPerSuccessAndRunsOut) {
  this->start(false);
  for (int i = 0; i < 3; ++i) this->succeed();
  EXPECT_EQ(this->game->score, 3 * TypeParam::POINTS);
  EXPECT_NEAR(this->game->wait_time, TypeParam::INIT_WAIT * std::pow(0.99, 3), 1e-9);
  EXPECT_TRUE(this->game->is_counting_down());
  EXPECT_NEAR(this->bar()->get_max(), this->game->wait_time, 1e-9);
  EXPECT_GT(this->bar()->get_value(), 0);
  // Left alone, the countdown ends the game.
  this->seconds(this->game->wait_time + 0.1);
  EXPECT_NE(this->game->state(), Game::State::STARTED);
  ASSERT_TRUE(this->wait_for(Game::State::STOPPED));
}

TYPED_TEST(ReflexFrameTest, TheCountdownReachesItsFloorAtItsShrinkAndStaysThere) {
  TypeParam::quicken(this->page);
  this->start(false);
  for (int i = 1; i < TypeParam::FLOOR_AT; ++i) this->succeed();
  ASSERT_EQ(this->game->state(), Game::State::STARTED);
  EXPECT_GT(this->game->wait_time, 0.1);
  this->succeed();
  EXPECT_DOUBLE_EQ(this->game->wait_time, 0.1);
  this->succeed();
  EXPECT_DOUBLE_EQ(this->game->wait_time, 0.1);
  EXPECT_EQ(this->game->score, (TypeParam::FLOOR_AT + 1) * TypeParam::POINTS);
}

TYPED_TEST(ReflexFrameTest, EndlessModeKeepsTheStartingLength) {
  this->start(true);
  EXPECT_EQ(this->game->mode(), Mode::ENDLESS);
  for (int i = 0; i < 5; ++i) this->succeed();
  EXPECT_EQ(this->game->score > 0, true);
  EXPECT_DOUBLE_EQ(this->game->wait_time, TypeParam::INIT_WAIT);
}

TYPED_TEST(ReflexFrameTest, TheModesKeepSeparateBests) {
  this->start(false);
  this->succeed();
  this->succeed();
  const int64_t normal = this->game->score;
  this->fail();
  ASSERT_TRUE(this->wait_for(Game::State::STOPPED));
  this->seconds(1.0);
  EXPECT_EQ(this->game->record.get("normal", 0).as_int(), normal);
  EXPECT_EQ(this->game->record.get("endless", 0).as_int(), 0);
  EXPECT_EQ(this->end->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(this->page->_best_label->get_text(), std::to_string(normal));
  const std::string text = this->record_text();
  EXPECT_NE(text.find("\"normal\":" + std::to_string(normal)), std::string::npos) << text;

  this->restart();
  this->start(true);
  EXPECT_EQ(this->page->_best_label->get_text(), "0");
  this->succeed();
  const int64_t endless = this->game->score;
  this->fail();
  ASSERT_TRUE(this->wait_for(Game::State::STOPPED));
  EXPECT_EQ(this->game->record.get("endless", 0).as_int(), endless);
  EXPECT_EQ(this->game->record.get("normal", 0).as_int(), normal);

  // A lower score leaves the best alone.
  this->restart();
  this->start(false);
  EXPECT_EQ(this->page->_best_label->get_text(), std::to_string(normal));
  this->fail();
  ASSERT_TRUE(this->wait_for(Game::State::STOPPED));
  EXPECT_EQ(this->game->record.get("normal", 0).as_int(), normal);
}

TYPED_TEST(ReflexFrameTest, AfterAReviveNothingRunsOutUntilTheNextSuccess) {
  this->start(false);
  this->succeed();
  this->fail();
  this->revive();
  const double wait = this->game->wait_time;
  this->frames(2);
  EXPECT_FALSE(this->game->is_counting_down());
  EXPECT_DOUBLE_EQ(this->bar()->get_value(), 0);
  this->seconds(8.0);
  EXPECT_EQ(this->game->state(), Game::State::STARTED);
  EXPECT_DOUBLE_EQ(this->game->wait_time, wait);
  this->succeed();
  EXPECT_TRUE(this->game->is_counting_down());
  EXPECT_NEAR(this->game->wait_time, wait * 0.99, 1e-9);
}

}  // namespace
}  // namespace app

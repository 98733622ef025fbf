// The Step Up page in the whole app: queued presses are carried out a tenth of a second each and
// a wrong one drops the rest, the first step already runs against 1.98 s, the staircase is a
// ring of 80 bricks within six columns of the middle, a new game and a revive put the current
// brick under the player, and a stop or a restart with steps still queued changes nothing
// afterwards. STEP_UP_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "client/pages/home/g_step_up/g_step_up_page.h"
#include "client/pages/home/reflex/reflex_fixture.h"
#include "engine/render/render_device.h"

namespace app {
namespace {

using Side = SuRules::Side;

class GStepUpPageTest : public ReflexPageFixture<GStepUpPage> {
 protected:
  GStepUp* su() { return page->_game; }
  SuBrickSet* set() { return su()->_brick_set; }
  // The right sides of the next `n` steps from the current brick, read from the columns.
  std::vector<Side> right_sides(int n) {
    std::vector<Side> out;
    const auto& bricks = set()->bricks();
    int at = 0;
    while (bricks[size_t(at)] != set()->current_brick()) ++at;
    for (int i = 0; i < n; ++i) {
      const int from = set()->column_of(bricks[size_t((at + i) % bricks.size())]);
      const int to = set()->column_of(bricks[size_t((at + i + 1) % bricks.size())]);
      out.push_back(to > from ? SuRules::RIGHT : SuRules::LEFT);
    }
    return out;
  }
  static Side other(Side s) { return s == SuRules::LEFT ? SuRules::RIGHT : SuRules::LEFT; }
};

TEST_F(GStepUpPageTest, TheStaircaseIsARingWithinSixColumns) {
  const auto& bricks = set()->bricks();
  ASSERT_EQ(bricks.size(), 80u);
  for (size_t i = 1; i < bricks.size(); ++i) {
    const int a = set()->column_of(bricks[i - 1]), b = set()->column_of(bricks[i]);
    ASSERT_EQ(std::abs(a - b), 1) << i;
    ASSERT_LE(std::abs(b), 6);
    if (std::abs(a) == 6) {
      ASSERT_EQ(std::abs(b), 5);
    }
    EXPECT_FLOAT_EQ(bricks[i]->get_position().y - bricks[i - 1]->get_position().y,
                    -SuBrick::HEIGHT);
  }
  EXPECT_EQ(set()->next_brick(), bricks[1]);
  start();
  EXPECT_TRUE(set()->is_player_on_current());
  EXPECT_FLOAT_EQ(su()->_player->get_position().y, 0);
  EXPECT_FALSE(game->is_counting_down());  // not before the first step
}

TEST_F(GStepUpPageTest, QuickPressesStepATenthEachAndAWrongOneDropsTheRest) {
  start();
  const std::vector<Side> sides = right_sides(6);
  for (int i = 0; i < 3; ++i) su()->advance(sides[size_t(i)]);
  EXPECT_EQ(su()->queued_steps(), 3u);
  // The first step already runs against 1.98 s.
  EXPECT_DOUBLE_EQ(game->wait_time, 1.98);
  EXPECT_NEAR(game->time_left(), 1.98, 1e-6);
  seconds(0.05);
  EXPECT_EQ(game->score, 0);
  seconds(0.07);
  EXPECT_EQ(game->score, 1);
  seconds(0.2);
  EXPECT_EQ(game->score, 3);
  EXPECT_EQ(su()->queued_steps(), 0u);
  EXPECT_NEAR(game->wait_time, 2.0 * 0.99 * 0.99 * 0.99, 1e-9);

  SuBrick* before = set()->current_brick();
  su()->advance(sides[3]);
  su()->advance(other(sides[4]));
  su()->advance(sides[4]);
  su()->advance(sides[4]);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game->score, 4);
  EXPECT_EQ(su()->queued_steps(), 0u);
  // Two steps were taken: the right one and the wrong one; the rest were dropped.
  const auto& bricks = set()->bricks();
  int at = 0;
  while (bricks[size_t(at)] != before) ++at;
  EXPECT_EQ(set()->current_brick(), bricks[size_t((at + 2) % 80)]);
  EXPECT_FALSE(set()->is_player_on_current());
  EXPECT_FLOAT_EQ(su()->_player->get_position().y, su()->_player->fallen_y());  // off the bottom

  // A revive stands the player on the missed brick.
  SuBrick* missed = set()->current_brick();
  revive();
  EXPECT_TRUE(set()->is_player_on_current());
  EXPECT_EQ(set()->current_brick(), missed);
  EXPECT_FLOAT_EQ(su()->_player->get_position().y, 0);
  EXPECT_FALSE(game->is_counting_down());
}

TEST_F(GStepUpPageTest, EveryEightyStepsThePlayerStandsOnTheSameBrickAgain) {
  start(true);
  SuBrick* first = set()->current_brick();
  const float first_y = first->get_position().y;
  for (int lap = 0; lap < 2; ++lap) {
    // Ten at a time: the bricks further on get new columns as they go round.
    for (int batch = 0; batch < 8; ++batch) {
      for (Side s : right_sides(10)) su()->advance(s);
      seconds(10 * 0.1 + 0.1);
    }
    ASSERT_EQ(game->state(), State::STARTED);
    EXPECT_EQ(game->score, 80 * (lap + 1));
    EXPECT_EQ(set()->current_brick(), first);
    EXPECT_TRUE(set()->is_player_on_current());
  }
  // Meanwhile it went round to the top twice.
  EXPECT_FLOAT_EQ(first->get_position().y, first_y - 2 * 80 * SuBrick::HEIGHT);
}

TEST_F(GStepUpPageTest, ANewGameBeginsWithTheCurrentBrickUnderThePlayer) {
  start();
  su()->advance(other(right_sides(1)[0]));
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_FALSE(set()->is_player_on_current());
  restart();
  EXPECT_FLOAT_EQ(su()->_player->get_position().y, su()->_player->fallen_y());
  start();
  EXPECT_TRUE(set()->is_player_on_current());
  EXPECT_EQ(game->score, 0);
}

TEST_F(GStepUpPageTest, ATimeoutWithStepsQueuedChangesNothingAfterwards) {
  start();
  // A countdown shorter than a step: it runs out during the first one.
  game->min_wait_time = 0.02;
  game->wait_time = 0.05;
  for (Side s : right_sides(5)) su()->advance(s);
  ASSERT_TRUE(wait_for(State::STOPPED));
  const engine::Vector2 at = set()->get_position();
  SuBrick* current = set()->current_brick();
  seconds(2.0);
  EXPECT_EQ(game->score, 0);
  EXPECT_EQ(su()->queued_steps(), 0u);
  EXPECT_FALSE(game->is_counting_down());
  EXPECT_EQ(set()->get_position(), at);
  EXPECT_EQ(set()->current_brick(), current);
  EXPECT_EQ(game->state(), State::STOPPED);
}

TEST_F(GStepUpPageTest, ARestartFromThePauseWithStepsQueuedChangesNothingAfterwards) {
  start();
  for (Side s : right_sides(6)) su()->advance(s);
  seconds(0.15);
  page->pause_game(true);
  frames(2);
  ASSERT_EQ(game->state(), State::PAUSED);
  game->restart_async().detach();
  ASSERT_TRUE(wait_for(State::CONFIGURING));
  const int64_t score = game->score;
  EXPECT_LE(score, 2);
  const engine::Vector2 at = set()->get_position();
  seconds(2.0);
  EXPECT_EQ(game->score, score);
  EXPECT_EQ(set()->get_position(), at);
  EXPECT_FALSE(game->is_counting_down());
  EXPECT_EQ(su()->queued_steps(), 0u);
  // The next game starts clean and steps normally.
  start();
  su()->advance(right_sides(1)[0]);
  seconds(0.15);
  EXPECT_EQ(game->score, 1);
}

TEST_F(GStepUpPageTest, ArrowKeysStepOnlyWhileStarted) {
  input().key_tap("Left");
  input().key_tap("Right");
  frames(2);
  EXPECT_EQ(su()->queued_steps(), 0u);
  start();
  const Side s = right_sides(1)[0];
  input().key_tap(s == SuRules::LEFT ? "Left" : "Right");
  seconds(0.15);
  EXPECT_EQ(game->score, 1);
  page->pause_game(true);
  frames(2);
  input().key_tap("Left");
  su()->advance(SuRules::RIGHT);
  frames(2);
  EXPECT_EQ(su()->queued_steps(), 0u);
  page->pause_game(false);
  frames(2);
  EXPECT_EQ(game->score, 1);
}

class GStepUpLocaleTest : public GStepUpPageTest,
                          public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    locale = GetParam();
    GStepUpPageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("STEP_UP_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GStepUpLocaleTest, ConfigurationMidGameAndEnd) {
  shot("g_step_up_config");
  start();
  for (Side s : right_sides(12)) su()->advance(s);
  seconds(1.5);
  shot("g_step_up");
  su()->advance(other(right_sides(1)[0]));
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_step_up_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GStepUpLocaleTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app

// The Coreball page in the whole app: the starting pins and the queue, shots that stick and the
// collision that ends play with its sound, record and reward, two pins in flight, the labels
// and a pause, the core's angle across games, the slider back on easy, and pictures of the
// start panel, a game and the end panel in each shipped locale (G_COREBALL_SCREENSHOT_DIR names
// their folder, the working folder by default; docs/ for the README's).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "client/pages/home/g_coreball/g_coreball_page.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;
using PinState = CoreballPin::State;
constexpr double kPi = std::numbers::pi;

double wrapped(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return a;
}

template <typename Base>
class CoreballPageFixture : public Base {
 protected:
  GCoreballPage* page() { return dynamic_cast<GCoreballPage*>(this->current()); }
  GCoreball* game() { return page()->_game; }
  engine::Node2D* container() { return page()->_core->_pin_container; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_coreball"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  void start(int difficulty) {
    page()->_coreball_config_overlay->_difficulty_slider->set_difficulty(
        Difficulty::from_value(difficulty));
    this->tap(page()->_coreball_config_overlay->_start_button);
    for (int i = 0; i < 120 && game()->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
  }
  // A restart from the pause panel.
  void restart() {
    game()->pause();
    game()->restart_async().detach();
    this->seconds(1.0);
    ASSERT_EQ(game()->state(), State::CONFIGURING);
  }
  bool wait_for(State s, double limit = 5) {
    for (int i = 0; i < int(limit * 60) && game()->state() != s; ++i) this->frames(1);
    return game()->state() == s;
  }
  // The container angle where a pin fired now would stick (it flies 140 px at 800 px/s).
  double landing_angle() {
    const double ahead = 140.0 / 800.0 + 0.5 / 60.0;
    return kPi / 2 - (container()->get_rotation() +
                      coreball::level_of(game()->difficulty()).core_speed * ahead);
  }
  static double angle_of(CoreballPin* pin) {
    return std::atan2(pin->get_position().y, pin->get_position().x);
  }
  // The nearest pin in the container to where a shot now would land; π when none is there.
  double clearance() {
    double nearest = kPi;
    for (CoreballPin* pin : game()->attached_pins()) {
      if (pin->get_parent() != container()) return 0;  // not moved in yet
      nearest = std::min(nearest, std::abs(wrapped(landing_angle() - angle_of(pin))));
    }
    return nearest;
  }
  // Shoots once the shot will miss every pin, then waits until it sticks.
  void stick_one() {
    for (int i = 0; i < 600 && clearance() < 0.3; ++i) this->frames(1);
    const int before = game()->pins_attached();
    game()->fire();
    for (int i = 0; i < 60 && game()->pins_attached() == before; ++i) this->frames(1);
    ASSERT_EQ(game()->pins_attached(), before + 1);
    ASSERT_EQ(game()->state(), State::STARTED);
  }
  // Shoots when the shot will land on that pin.
  void fire_onto(CoreballPin* pin) {
    for (int i = 0; i < 900 && std::abs(wrapped(landing_angle() - angle_of(pin))) > 0.03; ++i)
      this->frames(1);
    game()->fire();
  }
};

class GCoreballPageTest : public CoreballPageFixture<testsupport::AppTest> {
 protected:
  void SetUp() override {
    CoreballPageFixture::SetUp();
    SfxManager* sfx = SfxManager::instance();
    ASSERT_NE(sfx, nullptr);
    sfx->played.connect(sfx, [this](engine::AudioStream* s) { heard.push_back(s); });
  }
  bool heard_sfx(const char* name) {
    const engine::Ref<engine::AudioStream> s = SfxManager::instance()->get_sfx(name);
    return std::find(heard.begin(), heard.end(), s.get()) != heard.end();
  }
  std::vector<engine::AudioStream*> heard;
};

TEST_F(GCoreballPageTest, StartingPinsStandOnTheCoreAndTheQueueHoldsTheTarget) {
  open();
  for (int d = 0; d < 3; ++d) {
    start(d);
    const coreball::Level level = coreball::level_of(d);
    const double turned = container()->get_rotation();
    ASSERT_EQ(int(game()->attached_pins().size()), level.starting_pins) << d;
    for (int i = 0; i < level.starting_pins; ++i) {
      CoreballPin* pin = game()->attached_pins()[size_t(i)];
      const coreball::Placement at = coreball::starting_pin(i, level.starting_pins);
      EXPECT_EQ(pin->get_parent(), container());
      EXPECT_NEAR(pin->get_position().x, at.position.x, 1e-3);
      EXPECT_NEAR(pin->get_position().y, at.position.y, 1e-3);
      EXPECT_NEAR(pin->get_rotation(), at.rotation, 1e-5);
      EXPECT_EQ(pin->get_state(), PinState::ATTACHED);
      EXPECT_EQ(pin->get_collision_layer(), 1u);
      EXPECT_TRUE(pin->is_stick_shown());
    }
    ASSERT_EQ(int(game()->queued_pins().size()), level.target);
    for (int i = 0; i < level.target; ++i) {
      CoreballPin* pin = game()->queued_pins()[size_t(i)];
      EXPECT_EQ(pin->get_position(), coreball::queue_slot(i));
      EXPECT_EQ(pin->get_z_index(), i);
      EXPECT_EQ(pin->get_collision_layer(), 0u);
      EXPECT_EQ(pin->get_collision_mask(), 0u);
      EXPECT_FALSE(pin->is_stick_shown());
    }
    // The core turns clockwise at the level's speed.
    this->seconds(0.5);
    EXPECT_NEAR(container()->get_rotation() - turned, level.core_speed * 0.5, 0.05) << d;
    restart();
  }
}

TEST_F(GCoreballPageTest, PlayGoesOnPastTheTargetAndACollisionAfterFifteenWins) {
  open();
  start(0);
  const int64_t coins = CoinManager::instance()->count;
  for (int i = 0; i < 12; ++i) stick_one();
  EXPECT_EQ(game()->state(), State::STARTED);
  EXPECT_EQ(page()->_pins_label->get_text(), "12");
  for (int i = 0; i < 3; ++i) stick_one();
  // A stuck pin sits on the circle of the starting pins, its stick shown, and one more queues.
  CoreballPin* last = game()->attached_pins().back();
  EXPECT_NEAR(last->get_position().length(), 240, 0.5);
  EXPECT_TRUE(last->is_stick_shown());
  EXPECT_EQ(int(game()->queued_pins().size()), 12);
  EXPECT_EQ(page()->_core->_label->get_text(), "15");
  EXPECT_TRUE(heard_sfx("pop"));
  fire_onto(last);
  ASSERT_TRUE(wait_for(State::STOPPED));
  this->seconds(1.5);
  EXPECT_TRUE(heard_sfx("won"));
  EXPECT_FALSE(heard_sfx("lost"));
  EXPECT_EQ(game()->pins_attached(), 15);
  const engine::Dictionary& reward = page()->_coreball_endgame_overlay->get_reward();
  EXPECT_EQ(reward.get("coin", 0).as_float(0), 12.5);
  EXPECT_EQ(reward.get("tcg", 0).as_int(-1), 0);
  EXPECT_EQ(CoinManager::instance()->count, coins + 12);
  EXPECT_EQ(coreball::best_of(game()->record, 0), 15);
  EXPECT_FALSE(page()->_coreball_endgame_overlay->_revive_button->is_visible());
}

TEST_F(GCoreballPageTest, TheRewardFollowsTheDifficultyOfTheGame) {
  struct Case {
    int difficulty, pins;
    double coins;
    int64_t pulls;
  };
  open();
  for (const Case& c : {Case{2, 20, 30, 0}, Case{2, 34, 51, 1}, Case{1, 8, 10, 0}}) {
    start(c.difficulty);
    game()
        ->stop_async({{"pins_attached", int64_t(c.pins)},
                      {"target", int64_t(game()->target())},
                      {"highscore", 0.0}})
        .detach();
    ASSERT_TRUE(wait_for(State::STOPPED));
    seconds(1.5);
    const engine::Dictionary& reward = page()->_coreball_endgame_overlay->get_reward();
    EXPECT_DOUBLE_EQ(reward.get("coin", 0).as_float(0), c.coins) << c.pins;
    EXPECT_EQ(reward.get("tcg", 0).as_int(-1), c.pulls) << c.pins;
    restart();
  }
}

TEST_F(GCoreballPageTest, ACollisionBeforeAnyPinPaysNothingAndKeepsTheRecord) {
  open();
  game()->record["0"] = 5.0;
  game()->_save_record();
  start(0);
  const int64_t coins = CoinManager::instance()->count;
  const int64_t pulls = TcgManager::instance()->count;
  fire_onto(game()->attached_pins()[0]);
  ASSERT_TRUE(wait_for(State::STOPPED));
  this->seconds(1.5);
  EXPECT_EQ(game()->pins_attached(), 0);
  EXPECT_TRUE(heard_sfx("lost"));
  EXPECT_FALSE(heard_sfx("pop"));
  EXPECT_EQ(CoinManager::instance()->count, coins);
  EXPECT_EQ(TcgManager::instance()->count, pulls);
  EXPECT_EQ(coreball::best_of(game()->record, 0), 5);
  // The earlier best, stored as a real, shows as a whole number.
  auto* end = page()->_coreball_endgame_overlay;
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 5");
  EXPECT_EQ(end->_pins_label->get_text(), "0");
  EXPECT_EQ(end->_target_label->get_text(), " / 12");
}

TEST_F(GCoreballPageTest, APinFiredWhileAnotherFliesRunsIntoItOnceItSticks) {
  open();
  start(0);
  for (int i = 0; i < 200 && clearance() < 0.5; ++i) frames(1);
  game()->fire();
  frames(2);
  game()->fire();
  EXPECT_EQ(game()->flying_pins().size(), 2u);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(game()->pins_attached(), 1);
  EXPECT_TRUE(heard_sfx("pop"));
  EXPECT_TRUE(heard_sfx("lost"));
  // The core and the pin in flight stop where they are.
  const double turned = container()->get_rotation();
  const std::vector<CoreballPin*> flying = game()->flying_pins();
  ASSERT_EQ(flying.size(), 1u);
  const engine::Vector2 at = flying[0]->get_position();
  seconds(0.5);
  EXPECT_EQ(container()->get_rotation(), turned);
  EXPECT_EQ(flying[0]->get_position(), at);
  game()->fire();
  EXPECT_EQ(game()->flying_pins().size(), 1u);
}

TEST_F(GCoreballPageTest, TheLabelsOnModerateAndAPauseLeavesThem) {
  open();
  start(1);
  EXPECT_EQ(page()->_pins_label->get_text(), "0");
  EXPECT_EQ(page()->_target_label->get_text(), "/ 16");
  stick_one();
  EXPECT_EQ(page()->_pins_label->get_text(), "1");
  EXPECT_EQ(page()->_target_label->get_text(), " / 16");
  const double turned = container()->get_rotation();
  page()->pause_game(true);
  seconds(1.0);
  EXPECT_EQ(container()->get_rotation(), turned);
  page()->pause_game(false);
  seconds(0.5);
  EXPECT_EQ(page()->_pins_label->get_text(), "1");
  EXPECT_EQ(page()->_target_label->get_text(), " / 16");
  EXPECT_GT(container()->get_rotation(), turned);
}

TEST_F(GCoreballPageTest, TheCoreKeepsItsAngleAcrossGamesAndTheSliderReturnsToEasy) {
  open();
  EXPECT_EQ(page()->_coreball_config_overlay->_difficulty_slider->get_difficulty(),
            Difficulty::EASY);
  start(2);
  EXPECT_EQ(game()->difficulty(), 2);
  const engine::Vector2 first = game()->attached_pins()[0]->get_global_position();
  seconds(1.0);
  restart();
  const double turned = container()->get_rotation();
  EXPECT_NE(turned, 0);
  // A restart keeps the last choice.
  EXPECT_EQ(page()->_coreball_config_overlay->_difficulty_slider->get_difficulty(),
            Difficulty::HARD);
  start(2);
  EXPECT_NEAR(container()->get_rotation(), turned, 0.2);  // the frames of the start
  const engine::Vector2 second = game()->attached_pins()[0]->get_global_position();
  EXPECT_GT((second - first).length(), 100);
  // Opened again, the panel is back on easy.
  ASSERT_TRUE(open_from_home("/home/g_coreball"));
  EXPECT_EQ(page()->_coreball_config_overlay->_difficulty_slider->get_difficulty(),
            Difficulty::EASY);
}

class GCoreballScreenshotTest : public CoreballPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_COREBALL_SCREENSHOT_DIR"); }
};

TEST_P(GCoreballScreenshotTest, APanelAGameAndTheEnd) {
  open();
  save("g_coreball_config");
  start(1);
  for (int i = 0; i < 6; ++i) stick_one();
  game()->fire();
  seconds(0.05);
  save("g_coreball");
  fire_onto(game()->attached_pins()[0]);
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  save("g_coreball_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GCoreballScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app

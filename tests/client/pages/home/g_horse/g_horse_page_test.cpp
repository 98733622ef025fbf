// The Horse page in the whole app: the first press may come at any time, a button lit twice
// scores once and stays lit, a wrong press plays the note a right one would have and ends the
// game, a revive keeps the lit button, the keys act only while the game is started, and the
// ground's tiles go round. HORSE_SCREENSHOT_DIR names the pictures' folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "client/pages/home/g_horse/g_horse_page.h"
#include "client/pages/home/reflex/reflex_fixture.h"
#include "engine/render/render_device.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {
namespace {

class GHorsePageTest : public ReflexPageFixture<GHorsePage> {
 protected:
  GHorse* horse() { return page->_game; }
  void press_right() { horse()->advance(horse()->current_target()); }
  int wrong_button() { return (horse()->current_target() + 1) % HorseRules::BUTTON_COUNT; }
};

TEST_F(GHorsePageTest, TheTuneIsLoadedAndTheFirstPressMayComeAnyTime) {
  EXPECT_EQ(horse()->_audio_sequence.size(), GHorsePage::tune().size());
  start();
  EXPECT_EQ(horse()->queue().size(), 2u);
  EXPECT_EQ(horse()->audio_index(), 0u);
  EXPECT_EQ(horse()->_horse->get_frame(), 0);
  seconds(10);
  EXPECT_EQ(game->state(), State::STARTED);
  EXPECT_DOUBLE_EQ(horse()->_time_bar->get_value(), 0);
  press_right();
  frames(1);
  EXPECT_EQ(game->score, 1);
  EXPECT_EQ(page->_score_label->get_text(), "1");
  EXPECT_EQ(horse()->audio_index(), 1u);
  EXPECT_EQ(horse()->_horse->get_frame(), 1);
  EXPECT_NEAR(horse()->_time_bar->get_max(), 1.98, 1e-9);
  EXPECT_GT(horse()->_time_bar->get_value(), 1.9);
}

TEST_F(GHorsePageTest, AButtonLitTwiceScoresOnceAndStaysLit) {
  start();
  // Press on until the same button is both targets (a quarter of the draws).
  for (int i = 0; i < 200 && horse()->queue()[0] != horse()->queue()[1]; ++i) press_right();
  ASSERT_EQ(horse()->queue()[0], horse()->queue()[1]);
  const int b = horse()->current_target();
  HorseButton* button = horse()->_buttons[size_t(b)];
  EXPECT_EQ(button->get_hint(), HorseRules::CURR | HorseRules::NEXT);
  EXPECT_TRUE(button->_next_indicator->is_visible());
  const int64_t before = game->score;
  button->press();
  frames(1);
  EXPECT_EQ(game->score, before + 1);
  EXPECT_EQ(horse()->current_target(), b);
  EXPECT_TRUE(button->is_lit());
  EXPECT_FALSE(button->_next_next_indicator->is_visible());
  // Exactly one button is lit and at most one marked next.
  int lit = 0, next = 0;
  for (HorseButton* hb : horse()->_buttons) {
    lit += hb->is_lit();
    next += hb->_next_indicator->is_visible();
  }
  EXPECT_EQ(lit, 1);
  EXPECT_LE(next, 1);
}

TEST_F(GHorsePageTest, AWrongPressPlaysTheRightNoteEndsAndAReviveKeepsTheLitButton) {
  start();
  for (int i = 0; i < 5; ++i) press_right();
  const size_t index = horse()->audio_index();
  ASSERT_EQ(index, 5u);
  // The sixth note of the tune is the one the press plays, right or wrong.
  const engine::Ref<engine::AudioStream> note = horse()->current_sound();
  ASSERT_TRUE(note);
  EXPECT_EQ(note, SfxManager::instance()->get_sfx(GHorsePage::tune()[5]));
  const int lit = horse()->current_target();
  horse()->advance(wrong_button());
  EXPECT_EQ(horse()->audio_index(), index);
  EXPECT_EQ(horse()->current_sound(), note);
  EXPECT_EQ(game->score, 5);
  ASSERT_TRUE(wait_for(State::STOPPED));
  EXPECT_EQ(end->_score_label->get_text(), "Score: 5");
  EXPECT_EQ(game->stop_data().get("score", 0).as_int(), 5);

  revive();
  EXPECT_EQ(horse()->current_target(), lit);
  EXPECT_TRUE(horse()->_buttons[size_t(lit)]->is_lit());
  EXPECT_EQ(horse()->audio_index(), index);
  press_right();
  EXPECT_EQ(game->score, 6);
}

TEST_F(GHorsePageTest, KeysPlayOnlyWhileStarted) {
  const char* keys[] = {"Z", "X", "N", "M"};
  for (const char* k : keys) input().key_tap(k);
  frames(2);
  EXPECT_EQ(game->state(), State::CONFIGURING);
  start();
  input().key_tap(keys[horse()->current_target()]);
  frames(1);
  EXPECT_EQ(game->score, 1);

  page->pause_game(true);
  frames(2);
  ASSERT_EQ(game->state(), State::PAUSED);
  const auto queue = horse()->queue();
  for (const char* k : keys) input().key_tap(k);
  horse()->advance(horse()->current_target());
  frames(2);
  EXPECT_EQ(horse()->queue(), queue);
  EXPECT_EQ(game->score, 1);
  page->pause_game(false);
  frames(2);
  ASSERT_EQ(game->state(), State::STARTED);

  input().key_tap(keys[wrong_button()]);
  ASSERT_TRUE(wait_for(State::STOPPED));
  for (const char* k : keys) input().key_tap(k);
  frames(2);
  EXPECT_EQ(game->state(), State::STOPPED);
  EXPECT_EQ(game->score, 1);
  // Out of range does nothing either.
  horse()->advance(4);
  EXPECT_EQ(game->state(), State::STOPPED);
}

TEST_F(GHorsePageTest, GroundTilesGoRoundAndKeepTheirSpacing) {
  HorseGround* ground = horse()->_ground;
  ASSERT_EQ(ground->tiles().size(), 6u);
  bool mirrored = false;
  for (int i = 0; i < 400; ++i) {
    ground->advance();
    std::vector<float> xs;
    for (engine::Sprite2D* t : ground->tiles()) {
      xs.push_back(t->get_position().x);
      mirrored = mirrored || t->get_scale().x < 0;
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_GE(xs.front(), HorseRules::WRAP_X);
    for (size_t j = 1; j < xs.size(); ++j) ASSERT_NEAR(xs[j] - xs[j - 1], 396.0f, 1e-2f);
  }
  EXPECT_TRUE(mirrored);
}

class GHorseLocaleTest : public GHorsePageTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool draw_frames() const override { return true; }
  void SetUp() override {
    locale = GetParam();
    GHorsePageTest::SetUp();
  }
  void shot(const std::string& name) {
    const char* out = std::getenv("HORSE_SCREENSHOT_DIR");
    const std::string path =
        std::string(out ? out : ".") + "/" + name + (locale == "en" ? "" : "_" + locale) + ".png";
    EXPECT_TRUE(driver->device()->screenshot().save_png(path)) << path;
  }
};

TEST_P(GHorseLocaleTest, ConfigurationMidGameAndEnd) {
  shot("g_horse_config");
  start();
  for (int i = 0; i < 7; ++i) press_right();
  seconds(0.5);
  shot("g_horse");
  horse()->advance(wrong_button());
  ASSERT_TRUE(wait_for(State::STOPPED));
  seconds(1.5);
  shot("g_horse_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GHorseLocaleTest, ::testing::Values("en", "zh_CN", "zh_HK"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace app

// The Dino page in the whole app: the first press starts the game without a jump, the buttons
// and the keys drive the dinosaur only while the game runs, a held duck lands into a duck, the
// labels show whole points, leaving puts the time scale back at 1, and pictures of a run and
// of its end in each shipped locale (G_DINO_SCREENSHOT_DIR names their folder).
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_dino/g_dino_page.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using State = Game::State;
using DState = Dino::State;

template <typename Base>
class DinoPageFixture : public Base {
 protected:
  GDinoPage* page() { return dynamic_cast<GDinoPage*>(this->current()); }
  GDino* game() { return page()->_game; }
  Dino* dino() { return page()->_game->_dino; }
  void open() {
    ASSERT_NE(Page::open_first_page(this->tree(), "/home/g_dino"), nullptr);
    this->seconds(1.0);
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  engine::Vector2 centre(engine::Control* c) { return c->get_screen_rect().get_center(); }
  void start() {
    this->tap(page()->_input_controller->_jump_button);
    for (int i = 0; i < 240 && game()->state() != State::STARTED; ++i) this->frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
  }
  // No spike from now on.
  void disarm() {
    DinoSpikeManager* m = game()->_spike_manager;
    m->durations = {1e6};
    m->start();
    m->clear();
    for (DinoSpike* s : m->spikes()) s->hide();
  }
  bool wait_dino(DState s, int frames = 120) {
    for (int i = 0; i < frames && dino()->state() != s; ++i) this->frames(1);
    return dino()->state() == s;
  }
};
using GDinoPageTest = DinoPageFixture<testsupport::AppTest>;

TEST_F(GDinoPageTest, TheFirstPressStartsTheGameWithoutAJump) {
  open();
  EXPECT_EQ(game()->state(), State::CONFIGURING);
  // Keys do nothing before the start.
  input().key_tap("Up");
  frames(2);
  EXPECT_EQ(dino()->state(), DState::IDLE);
  tap(page()->_input_controller->_jump_button);
  EXPECT_EQ(game()->state(), State::STARTING);
  EXPECT_EQ(dino()->state(), DState::JUMP);
  ASSERT_TRUE(wait_dino(DState::RUN));
  frames(2);
  EXPECT_EQ(game()->state(), State::STARTED);
  EXPECT_EQ(dino()->state(), DState::RUN);  // the starting press made no second jump
}

TEST_F(GDinoPageTest, ButtonsAndKeysDriveTheDinosaurAndAHeldDuckLandsIntoADuck) {
  open();
  start();
  disarm();
  frames(5);
  // Up jumps; a held Down through the landing ducks on landing; releasing it runs.
  input().key_press("Up");
  frames(1);
  input().key_release("Up");
  EXPECT_EQ(dino()->state(), DState::JUMP);
  input().key_press("Down");
  frames(1);
  EXPECT_EQ(dino()->state(), DState::JUMP);
  ASSERT_TRUE(wait_dino(DState::DUCK));
  input().key_press("Down", {}, true);  // a repeat changes nothing
  frames(2);
  EXPECT_EQ(dino()->state(), DState::DUCK);
  input().key_release("Down");
  frames(2);
  EXPECT_EQ(dino()->state(), DState::RUN);

  // The same with the buttons: jump, then hold duck through the landing.
  DinoInputController* in = page()->_input_controller;
  tap(in->_jump_button);
  EXPECT_EQ(dino()->state(), DState::JUMP);
  input().press(centre(in->_duck_button));
  frames(2);
  EXPECT_TRUE(in->is_duck_pressed());
  ASSERT_TRUE(wait_dino(DState::DUCK));
  input().release(centre(in->_duck_button));
  frames(2);
  EXPECT_FALSE(in->is_duck_pressed());
  EXPECT_EQ(dino()->state(), DState::RUN);
}

TEST_F(GDinoPageTest, TheLabelsShowWholePointsAndLeavingResetsTheTimeScale) {
  open();
  start();
  disarm();
  seconds(3);
  const double score = game()->get_score();
  ASSERT_GT(score, 10);
  EXPECT_EQ(page()->_score_label->get_text(), std::to_string(int64_t(score)));
  EXPECT_GT(tree().get_time_scale(), 1);
  ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
  settle();
  EXPECT_DOUBLE_EQ(tree().get_time_scale(), 1);
}

TEST_F(GDinoPageTest, ASpikeShowsTheEndPanelWithRevive) {
  open();
  start();
  for (int i = 0; i < 1200 && game()->state() != State::STOPPED; ++i) frames(1);
  ASSERT_EQ(game()->state(), State::STOPPED);
  seconds(1);
  ScoreEndGameOverlay* end = page()->_dino_endgame_overlay;
  ASSERT_TRUE(end->is_visible());
  EXPECT_TRUE(end->_revive_button->is_visible());
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(page()->_highscore_label->get_text(), std::to_string(int64_t(game()->get_highscore())));
}

class GDinoScreenshotTest : public DinoPageFixture<testsupport::LocaleShotTest> {
 protected:
  void save(const std::string& name) { save_screen(name, "G_DINO_SCREENSHOT_DIR"); }
};

TEST_P(GDinoScreenshotTest, ARunAndItsEnd) {
  open();
  start();
  // Until a spike is in view, then a jump over it.
  DinoSpikeManager* m = game()->_spike_manager;
  auto spike_in_view = [&] {
    for (DinoSpike* s : m->spikes())
      if (s->is_visible() && s->_notifier->is_on_screen() && !s->is_raised() &&
          s->get_position().x - dino()->get_position().x < 260)
        return true;
    return false;
  };
  for (int i = 0; i < 600 && !spike_in_view(); ++i) frames(1);
  game()->jump();
  frames(9);
  save("g_dino");
  for (int i = 0; i < 1200 && game()->state() != State::STOPPED; ++i) frames(1);
  seconds(1);
  save("g_dino_end");
}

INSTANTIATE_TEST_SUITE_P(Locales, GDinoScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app

// The Snake page in the whole app: the controls switch swapping buttons and swipes at once, one
// arrow key press making one turn in either mode, the buttons and swipes steering, and the end
// panel showing the earlier best while the page shows the new one. Then the page drawn headless
// in every locale mid-game, with swipes and with buttons (G_SNAKE_SCREENSHOT_DIR names the
// pictures' folder, the working folder by default).
#include "client/pages/home/g_snake/g_snake_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "global/services/app_settings_manager.h"
#include "support/app_test.h"

namespace app {
namespace {

using engine::Direction;
using engine::Vector2i;
using State = Game::State;

class GSnakePageTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    // The services bring the stored locale back: the page opens in the test's.
    engine::TranslationServer::get().set_locale(locale());
    page = dynamic_cast<GSnakePage*>(Page::open_first_page(tree(), "/home/g_snake"));
    ASSERT_NE(page, nullptr);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
    page->_game->sound_played.connect(page, [this](const std::string& s) { sounds.push_back(s); });
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  virtual const char* locale() const { return "en"; }
  engine::Setting* setting() {
    return AppSettingsManager::instance()->get_setting("g_snake", "button_mode");
  }
  GSnake* game() { return page->_game; }
  Vector2i head() { return page->_snake->rules().head().cell; }
  void start() {
    tap(page->_snake_config_overlay->_start_button);
    for (int i = 0; i < 120 && game()->state() != State::STARTED; ++i) frames(1);
    ASSERT_EQ(game()->state(), State::STARTED);
    // Keep the fruit out of the way of the turns the tests make.
    page->_snake->rules().set_fruit({-8, 13});
    sounds.clear();
  }
  int pops() const {
    int n = 0;
    for (const auto& s : sounds) n += s == "pop";
    return n;
  }

  GSnakePage* page = nullptr;
  std::vector<std::string> sounds;
};

TEST_F(GSnakePageTest, TheControlsSwitchSwapsButtonsAndSwipesAtOnce) {
  SnakeSettings* panel = page->_snake_config_overlay->_snake_settings;
  EXPECT_FALSE(page->is_button_mode());
  EXPECT_TRUE(page->_swipe_controller->is_visible());
  EXPECT_FALSE(page->_button_container->is_visible());
  EXPECT_FALSE(panel->_button_mode_toggle->is_pressed());

  tap(panel->_button_mode_toggle);
  EXPECT_TRUE(setting()->get_value().as_bool(false));
  EXPECT_FALSE(page->_swipe_controller->is_visible());
  EXPECT_TRUE(page->_button_container->is_visible());

  // A change from elsewhere shows on the switch and the page, without a frame between.
  setting()->set_value(false);
  EXPECT_FALSE(panel->_button_mode_toggle->is_pressed());
  EXPECT_TRUE(page->_swipe_controller->is_visible());
  EXPECT_FALSE(page->_button_container->is_visible());
}

TEST_F(GSnakePageTest, OneArrowKeyPressIsOneTurnWithSwipesOrButtons) {
  for (bool buttons : {false, true}) {
    setting()->set_value(buttons);
    start();
    const Vector2i from = head();
    ASSERT_TRUE(input().key_tap("Up"));
    frames(1);
    EXPECT_EQ(pops(), 1) << buttons;
    EXPECT_EQ(head(), from + Vector2i(0, -1)) << buttons;
    page->pause_game(true);
    frames(2);
    game()->restart_async().detach();
    for (int i = 0; i < 120 && game()->state() != State::CONFIGURING; ++i) frames(1);
    ASSERT_EQ(game()->state(), State::CONFIGURING);
    seconds(0.5);
  }
}

TEST_F(GSnakePageTest, ButtonsAndSwipesSteer) {
  setting()->set_value(true);
  start();
  const struct {
    int button;  // left, right, up, down
    Vector2i step;
  } presses[] = {{2, {0, -1}}, {0, {-1, 0}}, {2, {0, -1}}, {1, {1, 0}}};
  for (const auto& p : presses) {
    const Vector2i from = head();
    tap(page->_buttons[size_t(p.button)]);
    EXPECT_EQ(head(), from + p.step) << p.button;
  }
  // Left, the way back, is refused.
  const Vector2i at = head();
  tap(page->_buttons[0]);
  EXPECT_EQ(head(), at);
  EXPECT_EQ(game()->state(), State::STARTED);
  setting()->set_value(false);
  const Vector2i from = head();
  const engine::Vector2 centre = page->get_global_rect().get_center();
  input().drag(centre, centre + engine::Vector2(0, -200), 0.1);
  frames(9);
  EXPECT_EQ(head(), from + Vector2i(0, -1));
}

TEST_F(GSnakePageTest, TheEndPanelShowsTheEarlierBestWhileThePageShowsTheNew) {
  start();
  page->_snake->rules().set_fruit({1, 0});
  for (int i = 0; i < 600 && game()->state() != State::STOPPED; ++i) {
    // Every new fruit goes where the snake never passes.
    if (game()->get_score() == 1) page->_snake->rules().set_fruit({-8, 13});
    frames(1);
  }
  ASSERT_EQ(game()->state(), State::STOPPED);
  seconds(1.0);
  ScoreEndGameOverlay* end = page->_snake_endgame_overlay;
  EXPECT_EQ(end->_score_label->get_text(), "Score: 1");
  EXPECT_EQ(end->_highscore_label->get_text(), "Best: 0");
  EXPECT_EQ(page->_best_label->get_text(), "1");
  EXPECT_EQ(page->_score_label->get_text(), "1");
  EXPECT_TRUE(end->_revive_button->is_visible());
}

class GSnakeScreenshotTest : public GSnakePageTest,
                             public ::testing::WithParamInterface<const char*> {
 protected:
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = true, .locale = GetParam()};
  }
  const char* locale() const override { return GetParam(); }
  void save(const std::string& name) {
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv("G_SNAKE_SCREENSHOT_DIR");
    const std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
  // Eleven turns, each onto a fruit, so the body bends both ways.
  void play() {
    start();
    Snake* snake = page->_snake;
    for (Direction d : {Direction::UP, Direction::LEFT, Direction::UP, Direction::RIGHT,
                        Direction::UP, Direction::RIGHT, Direction::DOWN, Direction::RIGHT,
                        Direction::DOWN, Direction::RIGHT, Direction::UP}) {
      snake->rules().set_fruit(head() + engine::direction_to_vector2i(d));
      game()->rotate(d);
    }
    page->_board->generate_fruit();
    page->_board->show_fruit();
    seconds(0.5);
    ASSERT_EQ(game()->get_score(), 11);
  }
};

TEST_P(GSnakeScreenshotTest, MidGameWithSwipesAndWithButtons) {
  seconds(0.5);
  save("g_snake_panel");
  play();
  save("g_snake");
  setting()->set_value(true);
  frames(2);
  save("g_snake_buttons");
}

INSTANTIATE_TEST_SUITE_P(Locales, GSnakeScreenshotTest, ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app

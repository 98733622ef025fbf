// Minesweeper inside the whole app: every global service, the palette in force, the loading
// cover and the page transitions. The scenario files run here in-process, and the pictures of
// a game in progress and of the challenge panel are taken (GMINESWEEPER_SCREENSHOT_DIR names
// their folder; docs/ for the README's shot), in each shipped locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/app_scenes.h"
#include "client/pages/home/g_minesweeper/g_minesweeper_page.h"
#include "client/pages/page_scenario_steps.h"
#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/testing/scenario_runner.h"
#include "game/g_minesweeper/ms_button.h"
#include "global/scene_registry.h"
#include "global/services/global_services.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using State = Game::State;

// Each test boots the app anew over its own temporary user folder and moves it on by stepping
// frames by hand, so waits are counted in frames and not read from a clock.
class GMinesweeperFlowTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // The app seed CTest gives every scenario (tests/scenarios/run_scenario.cmake).
  static constexpr uint64_t kScenarioSeed = 20261231;

  void SetUp() override { boot("en"); }
  // Safe to call again after TearDown, which is how run_scenario restarts the app inside a test.
  // The operating system layer is reset first, so the config and translations load into a fresh
  // state.
  void boot(const char* locale) {
    engine::os().reset_for_tests();
    engine::AppConfig::load();
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale(locale);
    register_app_scenes();
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = draw_frames();
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    create_global_services(driver->tree(), kScenarioSeed);
    // Added only when the services brought none, so there is one toast manager either way.
    if (!ToastManager::instance()) root()->add_new_child<ToastManager>();
    // These frames let the settings service load. Without them its stored language would come in
    // after the locale set below and replace it.
    frames(2);
    // The settings service applies the stored (default) language when it loads.
    engine::TranslationServer::get().set_locale(locale);
    frames(1);
  }
  // Children go from last to first, so removing one does not shift the indices still to visit:
  // with three the order is 2, 1, 0. The tree is emptied while the driver that owns it still
  // lives.
  void TearDown() override {
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
    engine::os().reset_for_tests();
  }
  // Read by boot(), which runs from SetUp when the object is fully built, so the override of a
  // derived fixture takes effect.
  virtual bool draw_frames() const { return false; }

  // Null when there is no scene or the scene is no Page; page() is likewise null on any other
  // page.
  Page* current() { return dynamic_cast<Page*>(driver->tree().get_current_scene()); }
  GMinesweeperPage* page() { return dynamic_cast<GMinesweeperPage*>(current()); }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  // Rounds to the nearest frame: 0.25 s gives 15 frames and 0.8 s gives 48. The added half keeps a
  // quotient just under a whole number from losing a frame.
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  // Gives up after 600 frames, ten seconds at kFrame. The page is looked up anew in each pass,
  // since it may not be the current scene yet.
  bool wait_started() {
    for (int i = 0; i < 600; ++i) {
      if (page() && page()->_game->state() == State::STARTED) return true;
      frames(1);
    }
    return false;
  }
  void tap(engine::Control* c) {
    input().tap(c->get_screen_rect().get_center());
    seconds(0.8);
  }
  // Runs one scenario file to its end, with the user folder of the same name, if there is one,
  // copied in beforehand.
  void run_scenario(const std::string& name) {
    // Found from this source file's path: four levels up from
    // tests/client/pages/home/g_minesweeper is tests, so this is tests/scenarios.
    const std::filesystem::path scenarios =
        std::filesystem::path(__FILE__).parent_path() / "../../../../scenarios";
    if (std::filesystem::is_directory(scenarios / (name + ".user")))
      std::filesystem::copy(scenarios / (name + ".user"), dir.path(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    // Again from the start, so the services read the prepared folder.
    TearDown();
    boot("en");
    engine::testing::register_builtin_scenario_steps();
    register_page_scenario_steps();
    engine::testing::ScenarioRunner runner;
    std::string error;
    ASSERT_TRUE(runner.load((scenarios / (name + ".scn")).string(), &error)) << error;
    engine::testing::ScenarioContext ctx;
    ctx.tree = &driver->tree();
    // The task moves on only as the loop below steps frames, for at most 18000 of them, five
    // minutes. The context is declared before the task and so outlives it.
    engine::Task<int> run = runner.run(ctx);
    for (int i = 0; i < 60 * 300 && !run.done(); ++i) frames(1);
    // The result is read only from a finished task, so running out of frames has to end the test
    // here.
    ASSERT_TRUE(run.done());
    EXPECT_EQ(run.result(), 0) << ctx.failure;
  }

  // Declared before the driver and therefore destroyed after it, so the folder is there for as
  // long as the app runs.
  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
};

TEST_F(GMinesweeperFlowTest, ThePlayScenarioHolds) {
  run_scenario("g_minesweeper_play");
}

TEST_F(GMinesweeperFlowTest, TheChallengeScenarioHolds) {
  run_scenario("g_minesweeper_challenge");
}

// Random input on the page: it never leaves it, and the board is whole after it.
TEST_F(GMinesweeperFlowTest, RandomInputStaysOnThePage) {
  register_page_scenario_steps();  // the page's exits, which the monkey keeps off
  ASSERT_NE(Page::open_first_page(driver->tree(), "/home/g_minesweeper"), nullptr);
  seconds(1.0);
  page()->_info_overlay->hide();
  tap(page()->_ms_config_overlay->_start_button);
  ASSERT_TRUE(wait_started());
  engine::Task<engine::testing::SceneMonkeyResult> run =
      engine::testing::run_scene_monkey(driver->tree(), input(), 31, 400);
  for (int i = 0; i < 60 * 120 && !run.done(); ++i) frames(1);
  ASSERT_TRUE(run.done());
  EXPECT_EQ(run.result().failure, "");
  ASSERT_TRUE(page());
  EXPECT_EQ(current()->path, "/home/g_minesweeper");
  const MsField& f = page()->_board->field();
  int mines = 0;
  // Each mine adds one. The sum is held against the field's own count, not a fixed number, because
  // random input may have changed which game is on.
  for (int c = 0; c < f.cell_count(); ++c) mines += f.is_mine(c);
  EXPECT_EQ(mines, f.mine_count());
}

// The parameter is the locale. It selects the language the app boots in and the ending of the
// picture's file name.
class GMinesweeperScreenshotTest : public GMinesweeperFlowTest,
                                   public ::testing::WithParamInterface<const char*> {
 protected:
  // Replaces the base SetUp instead of calling it, so the app boots once, directly in the wanted
  // locale.
  void SetUp() override { boot(GetParam()); }
  bool draw_frames() const override { return true; }
  // English gets the plain name and other locales a suffix: g_minesweeper.png and
  // g_minesweeper_zh_CN.png. Without the environment variable the pictures go to the working
  // folder.
  void save(const std::string& name) {
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv("GMINESWEEPER_SCREENSHOT_DIR");
    // The parameter is a char pointer; making it a string compares the text and not the addresses.
    std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
  void open_page() {
    ASSERT_NE(Page::open_first_page(driver->tree(), "/home/g_minesweeper"), nullptr);
    seconds(1.0);
    page()->_info_overlay->hide();
    seconds(0.5);
  }
};

TEST_P(GMinesweeperScreenshotTest, AGameInProgress) {
  open_page();
  tap(page()->_ms_config_overlay->_start_button);
  ASSERT_TRUE(wait_started());
  seconds(0.5);
  MsBoard* board = page()->_board;
  tap(board->get_cover(6, 6));
  seconds(1.0);
  // Flags on two mines at the open area's edge, drawn by the finger.
  const MsField& f = board->field();
  int placed = 0;
  // Looks for covered mines with at least one open neighbour and stops after two flags. A mine
  // deep in the covered area is passed over.
  for (int c = 0; c < f.cell_count() && placed < 2; ++c) {
    if (!f.is_mine(c) || f.cover(c) != MsField::Cover::COVERED) continue;
    const MsField::Neighbours around = f.neighbours(c);
    bool edge = false;
    for (int i = 0; i < around.count; ++i)
      edge = edge || f.cover(around.cells[size_t(i)]) == MsField::Cover::OPEN;
    if (!edge) continue;
    MsButton* cover = board->get_cover(MsField::row_of(c), MsField::col_of(c));
    const engine::Vector2 at = cover->get_screen_rect().get_center();
    // The drag must end below the cover's edge to set a flag; one released inside the cover sets
    // none.
    input().drag(at, at + engine::Vector2(0, 90), 0.25);
    seconds(0.6);
    // Counts the flag that appeared, not the attempt, so after a drag without effect the search
    // goes on to the next mine.
    placed += cover->has_flag();
  }
  EXPECT_EQ(placed, 2);
  seconds(2.3);
  save("g_minesweeper");
}

TEST_P(GMinesweeperScreenshotTest, TheChallengePanel) {
  open_page();
  MsConfigOverlay* c = page()->_ms_config_overlay;
  tap(c->_challenge_toggle);
  // Rows come before mines because the row count sets the mines slider's maximum, which is only 20
  // at 5 rows.
  c->_rows_slider->set_value(16);
  c->_mines_slider->set_value(40);
  c->_time_limit_slider->set_value(180);
  seconds(0.5);
  EXPECT_TRUE(c->_challenge_container->is_visible());
  save("g_minesweeper_challenge_config");
}

INSTANTIATE_TEST_SUITE_P(Locales, GMinesweeperScreenshotTest,
                         ::testing::Values("en", "zh_CN", "zh_HK"));

}  // namespace
}  // namespace app

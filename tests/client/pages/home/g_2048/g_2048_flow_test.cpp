// 2048 inside the whole app: every global service, the home page to come from, the page
// transitions, and the palette in force. From "/home" to 2048, moves by swipes and keys, back
// home and in again to resume; and a picture of a game in progress (G2048_SCREENSHOT_DIR names
// its folder; docs/ for the README's shot).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "client/app_scenes.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/page_scenario_steps.h"
#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/os/os.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_driver.h"
#include "engine/testing/scenario_runner.h"
#include "global/scene_registry.h"
#include "global/services/global_services.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using State = Game::State;

class G2048FlowTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  // The app seed CTest gives every scenario (tests/scenarios/run_scenario.cmake).
  static constexpr uint64_t kScenarioSeed = 20261231;

  void SetUp() override {
    engine::os().reset_for_tests();
    engine::AppConfig::load();
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    register_app_scenes();
    SceneRegistry::register_class<G2048Page>();
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = draw_frames();
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    create_global_services(driver->tree(), kScenarioSeed);
    if (!ToastManager::instance()) root()->add_new_child<ToastManager>();
    frames(2);
  }
  void TearDown() override {
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
    engine::os().reset_for_tests();
  }
  virtual bool draw_frames() const { return false; }

  Page* current() { return dynamic_cast<Page*>(driver->tree().get_current_scene()); }
  G2048Page* page() { return dynamic_cast<G2048Page*>(current()); }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  // Through the curtain from the current page; true once 2048 runs there.
  bool go(const std::string& path) {
    current()->navigate_absolute(path);
    seconds(1.5);
    return current() && current()->path == path;
  }
  bool wait_started() {
    for (int i = 0; i < 180; ++i) {
      if (page() && page()->_game->state() == State::STARTED) return true;
      frames(1);
    }
    return false;
  }
  void settle() { seconds(0.6); }
  void swipe(engine::Vector2 dir) {
    const engine::Vector2 from = current()->get_global_rect().get_center();
    input().drag(from, from + dir * 200.0f, 0.1);
    settle();
  }
  void key(const char* name) {
    input().key_tap(name);
    settle();
  }
  void write_save(const std::string& text) {
    engine::flush_file_writes();  // no queued save may land over it
    std::filesystem::create_directories(dir.file("saves"));
    std::ofstream(dir.file("saves/g_2048.sav"), std::ios::binary) << text;
  }
  std::string read_save() const {
    engine::flush_file_writes();  // the disk, once the queued saves have landed
    std::ifstream f(dir.file("saves/g_2048.sav"), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::string board_save() {
    const auto& snap = *page()->_board->snapshot();
    std::string s = std::to_string(snap.score) + "\n";
    for (int c = 0; c < G2048Rules::CELL_COUNT; ++c)
      s += (c ? "," : "") + std::to_string(snap.indices[size_t(c)]);
    return s + "\n";
  }

  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
};

TEST_F(G2048FlowTest, FromHomePlayGoBackAndResume) {
  // Top row 2 2 2 2 and a 4 below the first 2: left gives +8, then up merges nothing new for
  // sure, so the score is known after the first move.
  write_save("0\n1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0\n");
  ASSERT_NE(Page::open_first_page(driver->tree(), "/home"), nullptr);
  seconds(1.0);
  ASSERT_TRUE(go("/home/g_2048"));
  ASSERT_TRUE(wait_started());
  page()->_info_overlay->hide();
  frames(2);
  EXPECT_EQ(page()->_score_label->get_text(), "0");

  swipe({-1, 0});
  EXPECT_EQ(page()->_board->history().size(), 1u);
  EXPECT_EQ(page()->_score_label->get_text(), "8");
  key("Right");
  key("Down");
  EXPECT_EQ(page()->_board->history().size(), 3u);
  const int64_t score = page()->_board->score();
  EXPECT_GE(score, 8);
  EXPECT_EQ(page()->_score_label->get_text(), std::to_string(score));
  const std::string saved = board_save();
  EXPECT_EQ(read_save(), saved);

  // Home and back in: the same position and score, with nothing to undo.
  seconds(1.0);  // the back key reaches a page after a second
  input().back();
  seconds(1.5);
  ASSERT_EQ(current()->path, "/home");
  ASSERT_TRUE(go("/home/g_2048"));
  ASSERT_TRUE(wait_started());
  EXPECT_EQ(board_save(), saved);
  EXPECT_EQ(page()->_score_label->get_text(), std::to_string(score));
  EXPECT_TRUE(page()->_undo_button->is_disabled());
}

// A move's save goes to the background writer: the disk work runs off the main loop, the app
// reads the queued save at once, and an app that ends lands it before it goes.
TEST_F(G2048FlowTest, AMovesSaveLandsOffTheMainLoopAndBeforeTheAppEnds) {
  write_save("0\n1,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0\n");
  ASSERT_NE(Page::open_first_page(driver->tree(), "/home/g_2048"), nullptr);
  ASSERT_TRUE(wait_started());
  page()->_info_overlay->hide();
  frames(2);

  // The writer is held inside the first save's write until released.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, open = false;
    std::vector<std::thread::id> writers;
  } gate;
  engine::set_write_fault_for_tests([&gate](const std::string& real) {
    if (!real.ends_with("/saves/g_2048.sav")) return false;
    std::unique_lock lock(gate.m);
    gate.writers.push_back(std::this_thread::get_id());
    gate.entered = true;
    gate.cv.notify_all();
    gate.cv.wait(lock, [&gate] { return gate.open; });
    return false;
  });
  // A failed check must not leave the writer held (the fixture's end would wait on it).
  struct Opener {
    Gate& g;
    ~Opener() {
      {
        std::lock_guard lock(g.m);
        g.open = true;
        g.cv.notify_all();
      }
      engine::flush_file_writes();
      engine::set_write_fault_for_tests({});
    }
  } opener{gate};
  const std::string before = board_save();
  key("Left");
  {
    std::unique_lock lock(gate.m);
    ASSERT_TRUE(gate.cv.wait_for(lock, std::chrono::seconds(10), [&gate] { return gate.entered; }));
  }
  key("Right");
  const std::string last = board_save();
  ASSERT_NE(last, before);
  std::ifstream disk(dir.file("saves/g_2048.sav"), std::ios::binary);
  std::stringstream held;
  held << disk.rdbuf();
  EXPECT_EQ(held.str(), before);  // nothing has landed yet
  EXPECT_EQ(engine::read_file("user://saves/g_2048.sav").value_or(""), last);

  // The app ends while the writer is still held: the end waits for the last save to land.
  std::thread release([&gate] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::lock_guard lock(gate.m);
    gate.open = true;
    gate.cv.notify_all();
  });
  TearDown();
  release.join();
  EXPECT_EQ(engine::pending_file_writes(), 0u);
  std::ifstream landed(dir.file("saves/g_2048.sav"), std::ios::binary);
  std::stringstream ss;
  ss << landed.rdbuf();
  EXPECT_EQ(ss.str(), last);
  ASSERT_FALSE(gate.writers.empty());
  for (const std::thread::id& id : gate.writers) EXPECT_NE(id, std::this_thread::get_id());
  SetUp();  // the fixture's own TearDown runs on an app
}

// Random input on the page: it never presses the home button, so the page stays, and the board
// is still whole after it.
TEST_F(G2048FlowTest, RandomInputStaysOnThePage) {
  register_page_scenario_steps();  // the page's exits, which the monkey keeps off
  ASSERT_NE(Page::open_first_page(driver->tree(), "/home/g_2048"), nullptr);
  ASSERT_TRUE(wait_started());
  page()->_info_overlay->hide();
  frames(2);
  engine::Task<engine::testing::SceneMonkeyResult> run =
      engine::testing::run_scene_monkey(driver->tree(), input(), 31, 400);
  for (int i = 0; i < 60 * 120 && !run.done(); ++i) frames(1);
  ASSERT_TRUE(run.done());
  EXPECT_EQ(run.result().failure, "");
  EXPECT_EQ(run.result().sent, 400);
  ASSERT_TRUE(page());
  EXPECT_EQ(current()->path, "/home/g_2048");
  EXPECT_GE(page()->_board->get_tile_count(), 1);
}

// The scenario file of this flow, run in this process with the page registered, from its
// prepared user folder.
TEST_F(G2048FlowTest, TheScenarioHolds) {
  const std::filesystem::path scenarios =
      std::filesystem::path(__FILE__).parent_path() / "../../../../scenarios";
  if (std::filesystem::is_directory(scenarios / "g_2048_play.user"))
    std::filesystem::copy(scenarios / "g_2048_play.user", dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  engine::testing::register_builtin_scenario_steps();
  register_page_scenario_steps();
  engine::testing::ScenarioRunner runner;
  std::string error;
  ASSERT_TRUE(runner.load((scenarios / "g_2048_play.scn").string(), &error)) << error;
  engine::testing::ScenarioContext ctx;
  ctx.tree = &driver->tree();
  engine::Task<int> run = runner.run(ctx);
  for (int i = 0; i < 60 * 60 && !run.done(); ++i) frames(1);
  ASSERT_TRUE(run.done());
  EXPECT_EQ(run.result(), 0) << ctx.failure;
}

class G2048ScreenshotTest : public G2048FlowTest {
 protected:
  bool draw_frames() const override { return true; }
};

TEST_F(G2048ScreenshotTest, AGameInProgress) {
  write_save("2884\n1,2,3,4,0,5,6,7,0,1,8,9,0,0,2,10\n");
  ASSERT_NE(Page::open_first_page(driver->tree(), "/home/g_2048"), nullptr);
  ASSERT_TRUE(wait_started());
  page()->_info_overlay->hide();
  seconds(1.0);
  key("Left");
  seconds(1.0);
  engine::Image image = driver->device()->screenshot();
  const char* out = std::getenv("G2048_SCREENSHOT_DIR");
  const std::string path = std::string(out ? out : ".") + "/g_2048.png";
  EXPECT_TRUE(image.save_png(path)) << path;
}

}  // namespace
}  // namespace app

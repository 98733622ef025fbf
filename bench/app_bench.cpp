// The whole app headless: start-up to "/home" ready for input, and a frame of 2048 while a move
// animates (drawn with SDL's offscreen GL renderer where it starts, else the software one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "client/app_scenes.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/paths.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "game/g_2048/g_2048.h"
#include "global/services/global_services.h"

namespace app {
namespace {

struct App {
  engine::AudioServer audio;  // pumped by nobody: the benchmark measures frames, not mixing
  std::unique_ptr<engine::AppDriver> driver;

  explicit App(bool draw, bool offscreen) {
    engine::os().reset_for_tests();
    engine::AppConfig::load();
    engine::TranslationServer::get().load_dir();
    engine::AppOptions o;
    o.headless = true;
    o.window_size = {720, 1280};
    o.draw = draw;
    o.offscreen_renderer = offscreen;
    driver = std::make_unique<engine::AppDriver>(o);
    if (!driver->init() && offscreen) {
      o.offscreen_renderer = false;
      driver = std::make_unique<engine::AppDriver>(o);
      driver->init();
    }
    create_global_services(driver->tree());
  }
  ~App() {
    engine::Node* root = driver->tree().get_root();
    for (int i = root->get_child_count(); i-- > 0;) root->remove_child(root->get_child(i));
    driver.reset();
  }
  Page* page() { return dynamic_cast<Page*>(driver->tree().get_current_scene()); }
  // Steps until the current page is `path` and no change of page runs.
  bool settle_on(const std::string& path, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (page() && page()->path == path && !Page::is_transitioning(&driver->tree())) return true;
      driver->step();
    }
    return false;
  }
};

std::string fresh_user_dir() {
  auto dir = std::filesystem::temp_directory_path() / "zelq-bench-user";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void BM_StartupToHome(benchmark::State& state) {
  engine::set_user_dir(fresh_user_dir());
  for (auto _ : state) {
    App app(true, false);
    Page::open_first_page(app.driver->tree(), FIRST_PAGE);
    if (!app.settle_on("/home")) state.SkipWithError("never reached /home");
    app.driver->step();  // the first frame of /home ready for input
  }
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond);

void BM_G2048FrameDuringMove(benchmark::State& state) {
  engine::set_user_dir(fresh_user_dir());
  App app(true, true);
  Page::open_first_page(app.driver->tree(), "/home/g_2048");
  if (!app.settle_on("/home/g_2048")) {
    state.SkipWithError("2048 page did not open");
    return;
  }
  auto* page = dynamic_cast<G2048Page*>(app.page());
  for (int i = 0; i < 120 && page && page->_game->state() != Game::State::STARTED; ++i)
    app.driver->step();
  if (!page) {
    state.SkipWithError("not the 2048 page");
    return;
  }
  static constexpr engine::Direction kDirs[4] = {engine::Direction::LEFT, engine::Direction::UP,
                                                 engine::Direction::RIGHT, engine::Direction::DOWN};
  int d = 0;
  int frame = 0;
  for (auto _ : state) {
    // A move every eight frames keeps a tile animation running in most measured frames.
    if (frame++ % 8 == 0) page->play(kDirs[d++ % 4]);
    app.driver->step();
  }
}
BENCHMARK(BM_G2048FrameDuringMove)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace app

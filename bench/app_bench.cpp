// The whole app headless: start-up to "/home" ready for input, and a frame of 2048 while a move
// animates (drawn with SDL's offscreen GL renderer where it starts, else the software one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "client/app_scenes.h"
#include "client/pages/home/g_2048/g_2048_page.h"
#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/io/paths.h"
#include "game/g_2048/g_2048.h"
#include "support/headless_app.h"

namespace app {
namespace {

// The whole app as the tests have it; the audio server is pumped by nobody: the benchmarks
// measure frames, not mixing.
struct App {
  engine::AudioServer audio;
  testsupport::HeadlessApp app;
  App(bool draw, bool offscreen) : app({.draw = draw, .offscreen = offscreen, .toasts = false}) {}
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
    App a(true, false);
    Page::open_first_page(a.app.tree(), FIRST_PAGE);
    if (!a.app.settle_on("/home")) state.SkipWithError("never reached /home");
    a.app.frames(1);  // the first frame of /home ready for input
  }
}
BENCHMARK(BM_StartupToHome)->Unit(benchmark::kMillisecond);

void BM_G2048FrameDuringMove(benchmark::State& state) {
  engine::set_user_dir(fresh_user_dir());
  App a(true, true);
  testsupport::HeadlessApp& app = a.app;
  Page::open_first_page(app.tree(), "/home/g_2048");
  if (!app.settle_on("/home/g_2048")) {
    state.SkipWithError("2048 page did not open");
    return;
  }
  auto* page = dynamic_cast<G2048Page*>(app.current());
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

#pragma once
// The whole app headless at 720 x 1280 for benchmarks: the tests' headless app (global services
// over the user folder, drawn with SDL's offscreen GL renderer when asked and it starts, else the
// software one) with an audio server nobody pumps: the benchmarks measure frames, not mixing.
#include <filesystem>
#include <memory>
#include <string>

#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/io/paths.h"
#include "support/headless_app.h"

namespace app::bench {

struct BenchApp {
  engine::AudioServer audio;
  testsupport::HeadlessApp app;
  std::unique_ptr<engine::AppDriver>& driver = app.driver;

  BenchApp(bool draw, bool offscreen)
      : app({.draw = draw, .offscreen = offscreen, .toasts = false}) {}
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  Page* page() { return app.current(); }
  bool transitioning() { return Page::is_transitioning(&app.tree()); }
  // Steps until the current page is `path` and no change of page runs.
  bool settle_on(const std::string& path, int max_frames = 600) {
    return app.settle_on(path, max_frames);
  }
};

// An empty user folder of this name in the temporary folder, made the user folder.
inline void use_fresh_user_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::set_user_dir(dir.string());
}

}  // namespace app::bench

#pragma once
// The whole app headless at 720 x 1280 for benchmarks: the global services over a fresh user
// folder, drawn with SDL's offscreen GL renderer when asked and it starts, else the software
// one.
#include <filesystem>
#include <memory>
#include <string>

#include "client/pages/templates/page.h"
#include "engine/audio/audio_server.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/paths.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "global/services/global_services.h"

namespace app::bench {

struct BenchApp {
  engine::AudioServer audio;  // pumped by nobody: the benchmarks measure frames, not mixing
  std::unique_ptr<engine::AppDriver> driver;

  BenchApp(bool draw, bool offscreen) {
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
  ~BenchApp() {
    engine::Node* root = driver->tree().get_root();
    for (int i = root->get_child_count(); i-- > 0;) root->remove_child(root->get_child(i));
    driver.reset();
  }
  BenchApp(const BenchApp&) = delete;
  BenchApp& operator=(const BenchApp&) = delete;

  Page* page() { return dynamic_cast<Page*>(driver->tree().get_current_scene()); }
  bool transitioning() { return Page::is_transitioning(&driver->tree()); }
  // Steps until the current page is `path` and no change of page runs.
  bool settle_on(const std::string& path, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (page() && page()->path == path && !transitioning()) return true;
      driver->step();
    }
    return false;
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

#pragma once
// The whole app headless, for tests and benchmarks: the real driver (viewport, input, renderer)
// at the design size, the translations in one locale and, when asked, the platform reset, the
// app configuration, the app's scenes and every global service, and the toast layer. It steps
// frames, waits for a change of page to end and taps controls. No test framework here: the
// benchmarks use it as well.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/app_scenes.h"
#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "engine/ui/control.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "global/services/global_services.h"
#include "global/services/toast_manager.h"

namespace testsupport {

struct HeadlessAppOptions {
  // Draw frames (screenshots, frame costs); off, frames skip drawing.
  bool draw = false;
  // SDL's offscreen GL renderer where it starts, else the software one.
  bool offscreen = false;
  // The platform reset, the app configuration, the app's scenes and every global service; off,
  // the tree holds only what the test adds.
  bool services = true;
  // A toast layer (the global services bring their own).
  bool toasts = true;
  const char* locale = "en";
  // The app's random seed: fixed, so a test sees the same deals, fields and draws on every run
  // (the scenarios' seed).
  uint64_t seed = 20261231;
  // Runs after the platform reset and the configuration load, before the services start: a
  // test's channel (build flags, plugins, configuration) is set here.
  std::function<void()> before_services = nullptr;
};

class HeadlessApp {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit HeadlessApp(HeadlessAppOptions options = {}) {
    if (options.services) {
      engine::os().reset_for_tests();
      engine::AppConfig::load();
      if (options.before_services) options.before_services();
    }
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale(options.locale);
    if (options.services) app::register_app_scenes();
    engine::AppOptions o;
    o.headless = true;
    o.window_size = {720, 1280};
    o.draw = options.draw;
    o.offscreen_renderer = options.offscreen;
    driver = std::make_unique<engine::AppDriver>(o);
    _ok = driver->init();
    if (!_ok && options.offscreen) {
      o.offscreen_renderer = false;
      driver = std::make_unique<engine::AppDriver>(o);
      _ok = driver->init();
    }
    if (!_ok) return;
    if (options.services) app::create_global_services(tree(), options.seed);
    if (options.toasts) {
      toasts = app::ToastManager::instance();
      if (!toasts) toasts = root()->add_new_child<app::ToastManager>();
    }
  }
  ~HeadlessApp() {
    if (driver && _ok)
      for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
  }
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // False when the driver did not start (the renderer failed).
  bool ok() const { return _ok; }

  engine::SceneTree& tree() { return driver->tree(); }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  app::Page* current() { return dynamic_cast<app::Page*>(tree().get_current_scene()); }
  std::string current_path() { return current() ? current()->path : "(none)"; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  // Frames until the change of page has ended; false when it runs on past the limit.
  bool settle(double limit = 3.0) {
    for (int i = 0; i < int(limit / kFrame); ++i) {
      if (!app::Page::is_transitioning(&tree())) return true;
      driver->step();
    }
    return !app::Page::is_transitioning(&tree());
  }
  // Frames until the current page is `path` and no change of page runs.
  bool settle_on(const std::string& path, int max_frames = 600) {
    for (int i = 0; i < max_frames; ++i) {
      if (current() && current()->path == path && !app::Page::is_transitioning(&tree()))
        return true;
      driver->step();
    }
    return false;
  }
  // A tap at the control's centre, then two frames.
  void tap(engine::Control* c) {
    input().tap(c->get_screen_rect().get_center());
    frames(2);
  }

  // The messages of the toasts on screen, oldest first.
  std::vector<std::string> toast_texts() const {
    std::vector<std::string> out;
    if (toasts)
      for (const auto& c : toasts->children())
        if (auto* t = dynamic_cast<app::Toast*>(c.get())) out.push_back(t->message);
    return out;
  }
  bool toasted(const std::string& text) const {
    for (const std::string& t : toast_texts())
      if (t == text) return true;
    return false;
  }

  std::unique_ptr<engine::AppDriver> driver;
  app::ToastManager* toasts = nullptr;

 private:
  bool _ok = false;
};

}  // namespace testsupport

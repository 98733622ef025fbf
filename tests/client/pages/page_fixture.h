#pragma once
// A headless app for page tests: the real driver (viewport, input, renderer), the toast layer,
// translations in English, and pages that record their steps into one shared log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/pages/placeholder_page.h"
#include "client/pages/templates/page.h"
#include "client/pages/templates/scene_transition_overlay.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "global/scene_registry.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app::page_test {

// Every step of every ProbePage, in order: "/alpha enter", "/alpha/beta ready", ...
inline std::vector<std::string>& steps() {
  static std::vector<std::string> s;
  return s;
}

// The curtain as it stood when a ProbePage became ready.
struct CurtainSeen {
  bool present = false;
  bool visible = false;
  engine::Vector2 offset;
};
inline CurtainSeen& curtain_at_ready() {
  static CurtainSeen c;
  return c;
}

inline SceneTransitionOverlay* find_curtain(engine::SceneTree& tree) {
  for (const auto& c : tree.get_root()->children())
    if (auto* o = dynamic_cast<SceneTransitionOverlay*>(c.get())) return o;
  return nullptr;
}

class ProbePage : public Page {
 public:
  explicit ProbePage(std::string scene_path) : Page("ProbePage", std::move(scene_path)) {}
  void _enter_tree() override {
    Page::_enter_tree();
    steps().push_back(path + " enter");
  }
  void _ready() override {
    steps().push_back(path + " ready");
    SceneTransitionOverlay* c = find_curtain(*get_tree());
    curtain_at_ready() = {c != nullptr, c && c->is_visible(),
                          c ? c->get_offset() : engine::Vector2()};
  }
  void _exit_tree() override {
    steps().push_back(path + " exit");
    Page::_exit_tree();
  }
};

class PageTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr const char* kDeltaScene = "client/pages/alpha/delta/delta_page";

  void SetUp() override {
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    for (const char* scene : {"client/pages/alpha/alpha_page", "client/pages/alpha/beta/beta_page",
                              "client/pages/alpha/gamma/gamma_page"}) {
      SceneRegistry::register_scene(
          scene, [scene] { return std::unique_ptr<engine::Node>(new ProbePage(scene)); });
    }
    // A page with a back button, below the top page "/alpha".
    SceneRegistry::register_scene(kDeltaScene, [] {
      return std::unique_ptr<engine::Node>(new PlaceholderPage(kDeltaScene));
    });
    steps().clear();
    curtain_at_ready() = {};
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = draw_frames();
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    toasts = root()->add_new_child<ToastManager>();
  }
  void TearDown() override {
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
  }
  virtual bool draw_frames() const { return false; }

  engine::SceneTree& tree() { return driver->tree(); }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  Page* current() { return dynamic_cast<Page*>(tree().get_current_scene()); }
  std::string current_path() { return current() ? current()->path : "(none)"; }

  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  // Frames until the change of page has ended; false when it runs on past the limit.
  bool settle(double limit = 3.0) {
    for (int i = 0; i < int(limit / kFrame); ++i) {
      if (!Page::is_transitioning(&tree())) return true;
      driver->step();
    }
    return !Page::is_transitioning(&tree());
  }
  void tap(engine::Control* c) {
    input().tap(c->get_screen_rect().get_center());
    frames(2);
  }

  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
  ToastManager* toasts = nullptr;
};

}  // namespace app::page_test

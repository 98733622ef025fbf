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
#include "engine/scene2d/viewport.h"
#include "global/scene_registry.h"
#include "global/services/toast_manager.h"
#include "support/app_test.h"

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

class PageTest : public testsupport::AppTest {
 protected:
  static constexpr const char* kDeltaScene = "client/pages/alpha/delta/delta_page";

  void SetUp() override {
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
    AppTest::SetUp();
  }
  // Only the pages and the toast layer: no global services.
  testsupport::HeadlessAppOptions app_options() const override {
    return {.draw = draw_frames(), .services = false};
  }
};

}  // namespace app::page_test

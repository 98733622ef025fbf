#pragma once
// A test fixture over the whole app headless (HeadlessApp) in a fresh user folder. Fixtures
// choose what the app holds through app_options(), and whether frames are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/pages/templates/scene_transition_overlay.h"
#include "support/headless_app.h"
#include "support/temp_user_dir.h"

namespace testsupport {

class AppTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = HeadlessApp::kFrame;

  void SetUp() override {
    _app = std::make_unique<HeadlessApp>(app_options());
    ASSERT_TRUE(_app->ok());
    driver = _app->driver.get();
    toasts = _app->toasts;
  }
  void TearDown() override {
    _app.reset();
    driver = nullptr;
    toasts = nullptr;
  }
  virtual HeadlessAppOptions app_options() const { return {.draw = draw_frames()}; }
  virtual bool draw_frames() const { return false; }

  engine::SceneTree& tree() { return _app->tree(); }
  engine::Node* root() { return _app->root(); }
  engine::InputInjector& input() { return _app->input(); }
  app::Page* current() { return _app->current(); }
  std::string current_path() { return _app->current_path(); }
  void frames(int n) { _app->frames(n); }
  void seconds(double s) { _app->seconds(s); }
  bool settle(double limit = 3.0) { return _app->settle(limit); }
  void tap(engine::Control* c) { _app->tap(c); }
  std::vector<std::string> toast_texts() const { return _app->toast_texts(); }
  bool toasted(const std::string& text) const { return _app->toasted(text); }
  // Opens /home as the first page, then `path` through the page transition, and waits for it.
  bool open_from_home(const std::string& path) {
    app::Page::open_first_page(tree(), "/home");
    frames(2);
    return app::Page::change_page(tree(), path, app::SceneTransitionOverlay::PATH) && settle();
  }

  TempUserDir dir;
  engine::AppDriver* driver = nullptr;
  app::ToastManager* toasts = nullptr;

 private:
  std::unique_ptr<HeadlessApp> _app;
};

}  // namespace testsupport

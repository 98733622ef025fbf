#pragma once
// A headless app for the home screen's tests: the real driver, every global service over a
// fresh user folder, the toast layer, translations in English and the app's scenes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/pages/templates/page.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/control.h"
#include "global/scene_registry.h"
#include "global/services/global_services.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app::home_test {

class HomeTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::os().reset_for_tests();
    engine::AppConfig::load();
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    register_app_scenes();
    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = draw_frames();
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    create_global_services(tree());
    if (!ToastManager::instance()) root()->add_new_child<ToastManager>();
    frames(2);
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
  // Texts of the toasts on screen.
  int toast_count() {
    ToastManager* t = ToastManager::instance();
    return t ? t->get_child_count() : 0;
  }

  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
};

}  // namespace app::home_test

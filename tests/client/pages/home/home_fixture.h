#pragma once
// A headless app for the home screen's tests: the real driver, every global service over a
// fresh user folder, the toast layer, translations in English and the app's scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/pages/templates/page.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/control.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "global/services/app_settings_manager.h"
#include "global/services/toast_manager.h"
#include "support/app_test.h"

namespace app::home_test {

class HomeTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    if (!first_run_guide())
      AppSettingsManager::instance()
          ->get_setting("preferences", "home_page_guide_acknowledged")
          ->set_value(true);
    frames(2);
  }
  // A user who has not finished the first-run guide; pictures of a tab show a returning one.
  virtual bool first_run_guide() const { return true; }
  // The text of every toast on screen, oldest first.
  std::vector<std::string> toast_texts() {
    std::vector<std::string> out;
    for (const auto& c : toasts->children())
      if (auto* t = dynamic_cast<Toast*>(c.get())) out.push_back(t->message);
    return out;
  }
  bool toasted(const std::string& text) {
    for (const std::string& t : toast_texts())
      if (t == text) return true;
    return false;
  }
  // Texts of the toasts on screen.
  int toast_count() {
    ToastManager* t = ToastManager::instance();
    return t ? t->get_child_count() : 0;
  }
};

}  // namespace app::home_test

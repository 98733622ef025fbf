#pragma once
// A headless app for the home screen's tests: the real driver, every global service over a
// fresh user folder, the toast layer, translations in English and the app's scenes.
#include <gtest/gtest.h>

#include "client/pages/templates/page.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/control.h"
#include "global/scene_registry.h"
#include "global/services/toast_manager.h"
#include "support/app_test.h"

namespace app::home_test {

class HomeTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (HasFatalFailure()) return;
    frames(2);
  }
  // Texts of the toasts on screen.
  int toast_count() {
    ToastManager* t = ToastManager::instance();
    return t ? t->get_child_count() : 0;
  }
};

}  // namespace app::home_test

#pragma once
// A whole-app test that runs once per shipped locale with frames drawn, and saves pictures of
// the screen: NAME.png in English, NAME_<locale>.png otherwise, into the folder an environment
// variable names (the working folder by default; docs/ for the README's).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/i18n/translation_server.h"
#include "engine/render/render_device.h"
#include "support/app_test.h"

namespace testsupport {

class LocaleShotTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  HeadlessAppOptions app_options() const override { return {.draw = true, .locale = GetParam()}; }
  void SetUp() override {
    AppTest::SetUp();
    frames(2);
    // The settings service applies the stored language when it loads.
    engine::TranslationServer::get().set_locale(GetParam());
    frames(1);
  }
  void save_screen(const std::string& name, const char* dir_variable) {
    engine::Image image = driver->device()->screenshot();
    const char* out = std::getenv(dir_variable);
    const std::string suffix = std::string(GetParam()) == "en" ? "" : std::string("_") + GetParam();
    const std::string path = std::string(out ? out : ".") + "/" + name + suffix + ".png";
    EXPECT_TRUE(image.save_png(path)) << path;
  }
};

// INSTANTIATE_TEST_SUITE_P(Locales, SomeTest, APP_SHIPPED_LOCALES);
#define APP_SHIPPED_LOCALES ::testing::Values("en", "zh_CN", "zh_HK")

}  // namespace testsupport

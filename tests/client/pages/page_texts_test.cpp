// The texts the pages, the overlay kit and the toasts show exist in every locale.
#include <gtest/gtest.h>

#include "engine/i18n/translation_server.h"

namespace app {
namespace {

TEST(PageTexts, EveryKeyHasATextInAllThreeLocales) {
  auto& ts = engine::TranslationServer::get();
  ts.load_dir();
  for (const char* key : {":BACK_QUIT_PROMPT", ":CONFIRM", ":CANCEL", ":LOADING", ":HOME_TITLE",
                          ":HOME_SUBTITLE", ":LOGIN_ENTERING", ":PAGE_NOT_READY", ":G_2048_TITLE"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " in " << locale;
}

}  // namespace
}  // namespace app

// The texts the 2048 page and its end panel show exist in every locale.
#include <gtest/gtest.h>

#include "engine/i18n/translation_server.h"

namespace app {
namespace {

TEST(G2048Texts, EveryKeyHasATextInAllThreeLocales) {
  auto& ts = engine::TranslationServer::get();
  ts.load_dir();
  for (const char* key : {":SCORE", ":HIGHSCORE", ":UNDO", ":GAME_OVER", ":REMAINING_TICKETS",
                          ":G_2048_TITLE", ":G_2048_INSTRUCTIONS"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " in " << locale;
}

}  // namespace
}  // namespace app

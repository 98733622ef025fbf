// The texts the Klotski page and its panels show exist in every locale.
#include <gtest/gtest.h>

#include "engine/i18n/translation_server.h"

namespace app {
namespace {

TEST(GKlotskiTexts, EveryKeyHasATextInAllThreeLocales) {
  auto& ts = engine::TranslationServer::get();
  ts.load_dir();
  for (const char* key : {":G_KLOTSKI_TITLE", ":G_KLOTSKI_INSTRUCTIONS", ":KLOTSKI_SIZE",
                          ":KLOTSKI_CHALLENGE", ":KLOTSKI_NUMBERS", ":LOAD", ":SCORE", ":HIGHSCORE",
                          ":VICTORY", ":AD", ":PATTERN_UNLOCKED", ":INSUFFICIENT_COINS"})
    for (const char* locale : {"en", "zh_CN", "zh_HK"})
      EXPECT_TRUE(ts.has_translation(locale, key)) << key << " in " << locale;
}

}  // namespace
}  // namespace app

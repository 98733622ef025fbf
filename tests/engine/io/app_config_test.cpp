/*
 * Exercises the static config store with the shipped file and with small JSON files written to the
 * user directory. Each test loads a file and reads it back through static getters, covering path
 * lookup, conversion, defaults, dropped channels and failed loads. The loaded data outlives a
 * test, so the fixture replaces it with an empty dictionary.
 */
#include "engine/io/app_config.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"

namespace engine {
namespace {

class AppConfigTest : public testing_io::UserDirTest {
 protected:
  void TearDown() override { AppConfig::set_data(Dictionary()); }
};

TEST_F(AppConfigTest, ShippedFileHasEverySection) {
  ASSERT_EQ(AppConfig::load(), Error::kOk);
  for (const char* section : {"application", "gromore.android", "leyuan_233", "taptap_cn", "qq"})
    EXPECT_TRUE(AppConfig::get(section).is_dictionary()) << section;
  EXPECT_FALSE(AppConfig::default_locale().empty());
  EXPECT_TRUE(AppConfig::get("application.key").is_string());
  EXPECT_GE(AppConfig::interstitial_ad_interval(), 0.0);
  for (const char* key : {"app_id", "app_name", "splash_id", "banner_id", "banner_width",
                          "banner_height", "interstitial_video_id", "reward_video_id"})
    EXPECT_FALSE(AppConfig::get(std::string("gromore.android.") + key).is_null()) << key;
  EXPECT_FALSE(AppConfig::get("qq.group_link").is_null());
}

// One section name itself contains a dot, so splitting the path at each dot would miss it; the
// lookup must also match the dotted member as a whole before going on to app_id.
TEST_F(AppConfigTest, DottedPathsReachNestedAndDottedMembers) {
  write_file_atomic("user://c.json", R"({
    "application": {"key": "k", "default_locale": "en", "interstitial_ad_interval": 90},
    "gromore.android": {"app_id": 5031, "banner_width": "600"},
    "leyuan_233": {"reward_video_id": 42}
  })");
  ASSERT_EQ(AppConfig::load("user://c.json"), Error::kOk);
  EXPECT_EQ(AppConfig::application_key(), "k");
  EXPECT_EQ(AppConfig::interstitial_ad_interval(), 90.0);
  // Conversion works both ways: the number 5031 reads as text, and the text "600" below reads as
  // 600.
  EXPECT_EQ(AppConfig::get_string("gromore.android.app_id"), "5031");
  EXPECT_EQ(AppConfig::get_int("gromore.android.banner_width"), 600);
  EXPECT_EQ(AppConfig::get_int("leyuan_233.reward_video_id"), 42);
  EXPECT_EQ(AppConfig::get_string("taptap_cn.client_id", "none"), "none");
  // The text "k" is no number, so the caller's fallback comes back instead of 0.
  EXPECT_EQ(AppConfig::get_int("application.key", -1), -1);
}

TEST_F(AppConfigTest, MalformedChannelsAreDroppedAndSecretsNeverLogged) {
  const std::string secret = "s3cr3t-value";
  write_file_atomic("user://c.json", R"({
    "channels": [
      {"name": "taptap_cn", "proxy": "TapTapCnProxy", "adn": "GromoreAdnProxy"},
      {"name": "broken"},
      "not an entry",
      {"name": "leyuan_233", "proxy": "Leyuan233Proxy", "adn": null}
    ],
    "application": {"key": ")" + secret + R"(", "default_locale": 7},
    "qq": ")" + secret + R"("
  })");
  LogCapture log;
  ASSERT_EQ(AppConfig::load("user://c.json"), Error::kOk);
  // The entry without a proxy and the bare string are dropped. Survivors keep their order, so the
  // fourth entry moves to index 1.
  ASSERT_EQ(AppConfig::channels().size(), 2u);
  EXPECT_EQ(AppConfig::channels()[0].adn, "GromoreAdnProxy");
  EXPECT_EQ(AppConfig::channels()[1].name, "leyuan_233");
  EXPECT_EQ(AppConfig::channels()[1].adn, "");
  EXPECT_EQ(AppConfig::default_locale(), "en");  // not a text: the default
  // Proves something was logged, so the loop below has lines to search.
  EXPECT_FALSE(log.errors().empty());
  for (const auto& line : log.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

TEST_F(AppConfigTest, BrokenFileLeavesDefaults) {
  write_file_atomic("user://c.json", "{ nope");
  LogCapture log;
  EXPECT_EQ(AppConfig::load("user://c.json"), Error::kParseError);
  EXPECT_TRUE(AppConfig::channels().empty());
  EXPECT_EQ(AppConfig::application_key(), "");
  EXPECT_EQ(AppConfig::load("user://none.json"), Error::kFileNotFound);
  EXPECT_TRUE(log.contains("none.json"));
}

}  // namespace
}  // namespace engine

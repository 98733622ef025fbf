// App settings: declarations in effect from the start, volume checks, the first-run language and
// stored values that no longer fit.
#include "global/services/app_settings_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/config_file.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "global/services/scale_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Setting;
using engine::Variant;

// Runs AppSettingsManager on a temporary user directory, next to a live mixer and the scale,
// vibration and tween services it controls. start() drops any running manager and adds a new one,
// so a second call acts as a relaunch that reads the settings.cfg left by the first. Tests change
// values through setting() and read the effect from the buses, the translation server or the
// services. The numbers here are the bus indices given to get_bus_volume_db.
constexpr int kMaster = 0, kBgm = 1, kSfx = 2;

class AppSettingsTest : public ::testing::Test {
 protected:
  // The system locale (en_US) and the configured default (zh_CN) lead to different languages, so a
  // result shows which of them was used. The three services join before any settings manager,
  // since the tests expect stored values to have reached them as soon as start() returns.
  void SetUp() override {
    engine::OS::get().reset_for_tests();
    engine::os().set_locale("en_US");
    engine::AppConfig::set_data(
        Dictionary{{"application", Dictionary{{"default_locale", "zh_CN"}}}});
    engine::TranslationServer::get().set_locale("en");
    _tree.root()->add_new_child<ScaleManager>();
    _tree.root()->add_new_child<VibrationManager>();
    _tree.root()->add_new_child<TweenManager>();
  }
  // The manager leaves while the services and the mixer still exist. The configuration and the OS
  // state are shared by the whole process, so they are reset for the next test.
  void TearDown() override {
    stop();
    engine::AppConfig::set_data({});
    engine::OS::get().reset_for_tests();
  }

  AppSettingsManager* start() {
    stop();
    return _tree.root()->add_new_child<AppSettingsManager>();
  }
  void stop() {
    // remove_child hands back ownership, and dropping the result destroys the manager at once.
    // Without a running manager this does nothing.
    if (auto* s = AppSettingsManager::instance()) _tree.root()->remove_child(s);
  }
  Setting& setting(const char* section, const char* key) {
    Setting* s = AppSettingsManager::instance()->get_setting(section, key);
    EXPECT_NE(s, nullptr) << section << "/" << key;
    return *s;
  }
  // Call it before start(), which reads the file. The temporary stream closes at the end of the
  // statement, so the text is on disk by then.
  void write_settings(const std::string& text) { std::ofstream(_dir.file("settings.cfg")) << text; }
  // Peak of the master output over one block.
  float mix_peak() {
    // Two floats for each of the 512 frames, one per output channel.
    std::vector<float> out(2 * 512);
    _audio.mix(out.data(), 512);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    return peak;
  }

  // Members are destroyed in reverse order: the tree and its nodes go first, then the mixer, and
  // the directory last.
  testsupport::TempUserDir _dir;
  engine::AudioServer _audio;
  engine::testing::HeadlessTree _tree;
};

TEST_F(AppSettingsTest, VolumesOutsideZeroToHundredAreRefusedAndKeepTheBus) {
  start();
  Setting& sfx = setting("audio", "sfx");
  ASSERT_TRUE(sfx.set_value(50));
  // The level is 20 times the natural logarithm of value / 100, not the base-ten one: ln(0.5) =
  // -0.6931 gives -13.8629 for 50, and ln(0.1) = -2.3026 gives -46.0517 for 10.
  EXPECT_NEAR(_audio.get_bus_volume_db(kSfx), -13.8629, 1e-3);

  // One step past either end, a fraction, a number as text and a bool. None is clamped or
  // converted: set_value returns false, and both the value and the bus stay at the earlier 50.
  for (Variant bad : {Variant(101), Variant(-1), Variant(50.5), Variant("80"), Variant(true)}) {
    EXPECT_FALSE(sfx.set_value(bad)) << bad.to_string();
    EXPECT_EQ(sfx.get_value().as_int(), 50);
    EXPECT_NEAR(_audio.get_bus_volume_db(kSfx), -13.8629, 1e-3);
  }
  // A whole float is a whole value.
  EXPECT_TRUE(sfx.set_value(10.0));
  EXPECT_NEAR(_audio.get_bus_volume_db(kSfx), -46.0517, 1e-3);
}

TEST_F(AppSettingsTest, EachVolumeDrivesItsBusAndZeroSilencesIt) {
  start();
  struct Case {
    const char* key;
    int bus;
  };
  for (Case c : {Case{"master", kMaster}, Case{"bgm", kBgm}, Case{"sfx", kSfx}}) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(setting("audio", c.key).set_value(50));
    // All three buses are read, so a volume wired to the wrong bus, or to two of them, fails here.
    for (int bus : {kMaster, kBgm, kSfx})
      EXPECT_NEAR(_audio.get_bus_volume_db(bus), bus == c.bus ? -13.8629 : 0.0, 1e-3);
    // Back to 100, which is 0 dB, because the next case expects the other buses at 0.0.
    ASSERT_TRUE(setting("audio", c.key).set_value(100));
  }

  // A steady tone on the effects bus: heard at 100, silent at 0.
  auto* player = _tree.root()->add_new_child<engine::AudioStreamPlayer>();
  player->set_bus("Sfx");
  // One second of a constant 0.5. It loops, so silence later on can only come from the volume and
  // not from the sound running out.
  auto tone = engine::make_ref<engine::AudioStreamWAV>(std::vector<float>(44100, 0.5f), 1, 44100);
  tone->set_loop(true);
  player->set_stream(tone);
  player->play();
  _audio.pump(0.05);  // past any ramp from the previous gain
  EXPECT_GT(mix_peak(), 0.1f);
  ASSERT_TRUE(setting("audio", "sfx").set_value(0));
  // The logarithm of zero is infinite, so 0 is true silence and the peak below can be compared
  // with exactly 0.0f.
  EXPECT_TRUE(std::isinf(_audio.get_bus_volume_db(kSfx)));
  _audio.pump(0.05);
  EXPECT_EQ(mix_peak(), 0.0f);
}

TEST_F(AppSettingsTest, StoredValuesAreInEffectFromTheStart) {
  write_settings(
      "[language]\nlocale=\"zh_HK\"\n"
      "[audio]\nmaster=100\nbgm=50\nsfx=0\n"
      "[accessibility]\nvibration=false\nanimation=false\nzoom=true\n");
  // No frame is stepped between this call and the checks, so the stored values must be applied
  // while the manager joins the tree.
  AppSettingsManager* s = start();
  EXPECT_FALSE(s->is_first_run());
  EXPECT_EQ(engine::TranslationServer::get().get_locale(), "zh_HK");
  EXPECT_NEAR(_audio.get_bus_volume_db(kBgm), -13.8629, 1e-3);
  EXPECT_TRUE(std::isinf(_audio.get_bus_volume_db(kSfx)));
  // The sense flips here: vibration=false becomes disabled=true, while animation=false goes
  // straight to enabled=false.
  EXPECT_TRUE(VibrationManager::instance()->disabled);
  EXPECT_FALSE(TweenManager::instance()->enabled);
  EXPECT_DOUBLE_EQ(ScaleManager::get_content_scale(&_tree.tree()), AppSettingsManager::ZOOM);

  // And every change after that.
  setting("accessibility", "vibration").set_value(true);
  setting("accessibility", "animation").set_value(true);
  setting("accessibility", "zoom").set_value(false);
  setting("language", "locale").set_value("en");
  EXPECT_FALSE(VibrationManager::instance()->disabled);
  EXPECT_TRUE(TweenManager::instance()->enabled);
  EXPECT_DOUBLE_EQ(ScaleManager::get_content_scale(&_tree.tree()), 1.0);
  EXPECT_EQ(engine::TranslationServer::get().get_locale(), "en");
}

TEST_F(AppSettingsTest, StoredValuesThatNoLongerFitFallBackToTheirDefaults) {
  // Three entries fail in different ways: a locale that is not offered, a number above the range
  // and text in place of a number. The valid sfx=40 must survive beside them.
  write_settings(
      "[language]\nlocale=\"fr_FR\"\n"
      "[audio]\nmaster=300\nbgm=\"loud\"\nsfx=40\n"
      "[g_klotski]\nskin=3\n");
  // Opened before start(), because the complaint about audio/master comes while the file is being
  // read.
  engine::LogCapture log;
  start();
  // A refused stored locale gives the configured default. The system locale is not consulted
  // again, as en_US would have led to en.
  EXPECT_EQ(setting("language", "locale").get_value().as_string(), "zh_CN");
  EXPECT_EQ(setting("audio", "master").get_value().as_int(), 100);
  EXPECT_EQ(setting("audio", "bgm").get_value().as_int(), 100);
  EXPECT_EQ(setting("audio", "sfx").get_value().as_int(), 40);
  EXPECT_TRUE(log.contains("audio/master"));
  // Sections no setting declares stay readable for migrations.
  EXPECT_EQ(AppSettingsManager::instance()->get_config().get_value("g_klotski", "skin").as_int(),
            3);
}

TEST_F(AppSettingsTest, FirstRunLocaleTable) {
  const std::string remap = _dir.file("remap.json");
  std::ofstream(remap) << R"({
    "zh": { "zh_CN": "zh_CN", "zh_TW": "zh_HK", "zh_SG": "zh_CN", "any": "zh_CN" },
    "en": { "any": "en" },
    "pt": { "pt_BR": "en", "any": "pt" },
    "de": "en"
  })";
  struct Case {
    const char* system;
    const char* expected;
  };
  const Case cases[] = {
      {"zh_CN", "zh_CN"},  // offered as it is
      {"zh_HK", "zh_HK"},
      {"en", "en"},
      {"zh_TW", "zh_HK"},  // the language's entry for that locale (its value, not itself)
      {"zh_MO", "zh_CN"},  // the language's "any"
      {"en_US", "en"},
      {"fr_FR", "fr_FR"},  // language missing from the table: the default (below)
      {"pt_BR", "en"},     // a remap entry
      {"pt_PT", "pt"},     // "any" is no offered locale: the default
      {"de_DE", "de"},     // a broken entry: the default
  };
  for (const Case& c : cases) {
    // Rows whose expected name is not offered stand for the default. For pt_PT the table's "any"
    // gives pt, is_locale refuses it, and zh_CN is expected.
    const std::string expected =
        AppSettingsManager::is_locale(c.expected) ? c.expected : std::string("zh_CN");
    EXPECT_EQ(AppSettingsManager::choose_locale(c.system, "zh_CN", remap), expected) << c.system;
  }
  // The shipped table serves the common locales.
  for (const Case& c : {Case{"zh_TW", "zh_HK"}, Case{"zh_SG", "zh_CN"}, Case{"en_GB", "en"}})
    EXPECT_EQ(
        AppSettingsManager::choose_locale(c.system, "zh_CN", AppSettingsManager::LOCALE_REMAP_PATH),
        c.expected)
        << c.system;
  // No table: the default, logged.
  engine::LogCapture log;
  EXPECT_EQ(AppSettingsManager::choose_locale("zh_TW", "en", _dir.file("missing.json")), "en");
  EXPECT_FALSE(log.errors().empty());
}

TEST_F(AppSettingsTest, FirstRunChoosesTheLanguageOnceAndLaterRunsKeepIt) {
  engine::os().set_locale("zh_TW");
  AppSettingsManager* s = start();
  EXPECT_TRUE(s->is_first_run());
  EXPECT_EQ(setting("language", "locale").get_value().as_string(), "zh_HK");
  EXPECT_EQ(engine::TranslationServer::get().get_locale(), "zh_HK");

  // The system now asks for English, but the choice stored by the first run has to win.
  engine::os().set_locale("en_US");
  s = start();
  EXPECT_FALSE(s->is_first_run());
  EXPECT_EQ(setting("language", "locale").get_value().as_string(), "zh_HK");

  // A configured default that is not offered falls back to the first offered locale.
  engine::AppConfig::set_data(Dictionary{{"application", Dictionary{{"default_locale", "xx"}}}});
  engine::LogCapture log;
  EXPECT_EQ(AppSettingsManager::get_default_locale(), "en");
  EXPECT_TRUE(log.contains("xx"));
}

TEST_F(AppSettingsTest, DeclaresEveryStoredSettingOnTheFirstRun) {
  start();
  const auto& all = AppSettingsManager::instance()->settings();
  // Adding or removing a setting changes this count. The list also has a fixed order, which the
  // checks of the first and last entries rely on.
  ASSERT_EQ(all.size(), 18u);
  EXPECT_EQ(all.front()->get_key(), "locale");
  EXPECT_EQ(all.back()->get_section(), "g_tetris");
  // Read back from disk by a separate ConfigFile, which shows that a first run writes the defaults
  // without any set_value call.
  engine::ConfigFile file;
  ASSERT_EQ(file.load(_dir.file("settings.cfg")), engine::Error::kOk);
  for (const auto& s : all)
    EXPECT_TRUE(file.has_section_key(s->get_section(), s->get_key()))
        << s->get_section() << "/" << s->get_key();
}

}  // namespace
}  // namespace app

/*
 * Runs SettingsManager through first runs, reloads, writes and damaged files, with a subclass that
 * records what the manager calls. load() calls _configure, which declares the settings; their
 * actions then run once with the values in force, and the tests read the recorded lists and the
 * stored file. Managers within one test share the file at the default path, so a second manager
 * shows what the first one stored. The last test uses the base class with a hook and another path.
 */
#include "engine/io/settings_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/io_test_support.h"

namespace engine {
namespace {

// A small app-like declaration set: a locale chosen on the first run, a checked volume, a switch.
class TestSettings : public SettingsManager {
 public:
  // Text of each action run, in call order; tests compare the whole list, so an extra or repeated
  // run fails too.
  std::vector<std::string> actions;
  // The first_run flag of each _configure call; its length shows how often the manager configured
  // itself.
  std::vector<bool> configured;
  std::string first_run_locale = "zh_CN";

 protected:
  // The order of declaration matters to the tests: the expected action lists follow it, locale,
  // then sfx, then zoom.
  void _configure(bool first_run) override {
    configured.push_back(first_run);
    Setting& locale = add_setting("language", "locale", "en", [this](const Variant& v) {
      actions.push_back("locale=" + v.as_string());
    });
    // Replaces the default "en" before actions have run. The first-run test sees a single
    // locale=zh_CN and no locale=en, so load() has to hold actions back until the declarations are
    // done.
    if (first_run) locale.set_value(first_run_locale);
    add_setting(
        "audio", "sfx", 100,
        [this](const Variant& v) { actions.push_back("sfx=" + v.to_string()); },
        int_range_validator(0, 100));
    add_setting("accessibility", "zoom", false,
                [this](const Variant& v) { actions.push_back("zoom=" + v.to_string()); });
    add_setting("g_zivazid", "offset", 15);  // no action
  }
};

class SettingsManagerTest : public testing_io::UserDirTest {};

TEST_F(SettingsManagerTest, FirstRunChoosesStoresAndRunsEachActionOnce) {
  {
    TestSettings s;
    EXPECT_EQ(s.load(), Error::kFileNotFound);
    EXPECT_TRUE(s.is_first_run());
    EXPECT_EQ(s.configured, std::vector<bool>{true});
    EXPECT_EQ(s.actions, (std::vector<std::string>{"locale=zh_CN", "sfx=100", "zoom=false"}));
    EXPECT_TRUE(file_exists(SettingsManager::kDefaultPath));
  }
  TestSettings again;
  // A different first-run choice, so finding zh_CN afterwards proves that the value came from the
  // file and not from a second choice.
  again.first_run_locale = "zh_HK";
  EXPECT_EQ(again.load(), Error::kOk);
  EXPECT_EQ(again.configured, std::vector<bool>{false});
  EXPECT_EQ(again.get_setting("language", "locale")->get_value().as_string(), "zh_CN");
  EXPECT_EQ(again.actions, (std::vector<std::string>{"locale=zh_CN", "sfx=100", "zoom=false"}));
}

TEST_F(SettingsManagerTest, LoadWritesTheFileOnlyWhenItsContentChanges) {
  int writes = 0;
  // The hook serves as a counter: returning false lets the write go ahead, so the files are really
  // stored.
  set_write_fault_for_tests([&](const std::string&) {
    ++writes;
    return false;
  });
  // The steps share one file and depend on their order. For example, sfx=400 lies outside 0 to
  // 100, so load() falls back to 100 and writes once; the next load would find nothing to change.
  // Several missing settings still cost a single write.
  struct Step {
    const char* what;
    std::string before_load;  // "" keeps the file as it is
    int writes;
  } steps[] = {
      {"first run", "", 1},
      {"unchanged", "", 0},
      {"unchanged again", "", 0},
      {"a stored value out of range", "[audio]\nsfx=400\n", 1},
      {"a missing setting", "[language]\nlocale=\"zh_CN\"\n", 1},
      {"after those repairs", "", 0},
  };
  for (const Step& step : steps) {
    if (!step.before_load.empty()) {
      ASSERT_EQ(write_file_atomic(SettingsManager::kDefaultPath, step.before_load), Error::kOk);
    }
    // Reset after the preparing write above, which passes through the same hook and would be
    // counted as well.
    writes = 0;
    {
      TestSettings s;
      s.load();
    }
    EXPECT_EQ(writes, step.writes) << step.what;
  }
  // The hook holds a reference to the local counter, so it must be gone before this function
  // returns.
  set_write_fault_for_tests({});
}

TEST_F(SettingsManagerTest, AWriteIsCheckedStoredAppliedAndAnnounced) {
  TestSettings s;
  s.load();
  // Drops the entries from load(), so the list below holds just the effects of set_value.
  s.actions.clear();
  Setting* sfx = s.get_setting("audio", "sfx");
  ASSERT_TRUE(sfx);
  std::vector<Variant> announced;
  sfx->updated.connect([&](const Variant& v) { announced.push_back(v); });
  std::string file_before = read_file(s.get_path()).value_or("");

  LogCapture log;
  // Beyond the range on both sides, then a fraction, text, a bool and null. Text that looks like a
  // number and true are not converted; a refused value leaves the setting, the actions, the signal
  // and the file as they were.
  for (Variant bad :
       {Variant(101), Variant(-1), Variant(50.5), Variant("50"), Variant(true), Variant()}) {
    EXPECT_FALSE(sfx->set_value(bad)) << bad.to_string();
  }
  EXPECT_EQ(sfx->get_value(), Variant(100));
  EXPECT_TRUE(s.actions.empty());
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(read_file(s.get_path()).value_or(""), file_before);

  EXPECT_TRUE(sfx->set_value(0));
  EXPECT_TRUE(sfx->set_value(40.0));  // an integral float is a whole value
  EXPECT_TRUE(sfx->set_value(40));    // the same value again changes nothing
  // Three accepted writes but two actions: 40.0 is kept as the integer 40, so the following 40
  // equals the current value.
  EXPECT_EQ(s.actions, (std::vector<std::string>{"sfx=0", "sfx=40"}));
  EXPECT_EQ(announced, (std::vector<Variant>{0, 40}));
  EXPECT_TRUE(sfx->get_value().is_int());
  EXPECT_EQ(sfx->get_default(), Variant(100));

  TestSettings reread;
  reread.load();
  EXPECT_EQ(reread.get_setting("audio", "sfx")->get_value(), Variant(40));
}

TEST_F(SettingsManagerTest, StoredValuesOfTheWrongKindOrRangeFallBackToDefaults) {
  write_file_atomic(SettingsManager::kDefaultPath,
                    "[audio]\nsfx=250\n[accessibility]\nzoom=\"yes\"\n"
                    "[g_klotski]\nskin=\"wood\"\n");
  TestSettings s;
  LogCapture log;
  EXPECT_EQ(s.load(), Error::kOk);
  EXPECT_FALSE(s.is_first_run());
  EXPECT_EQ(s.get_setting("audio", "sfx")->get_value(), Variant(100));
  EXPECT_EQ(s.get_setting("accessibility", "zoom")->get_value(), Variant(false));
  // The file existed, so first_run was false and _configure left the declared default in place.
  EXPECT_EQ(s.get_setting("language", "locale")->get_value().as_string(), "en");  // not chosen
  // Sections that no setting declares stay readable and stored.
  EXPECT_EQ(s.get_config().get_value("g_klotski", "skin").as_string(), "wood");
  EXPECT_EQ(s.get_setting("g_klotski", "skin"), nullptr);
  // This write stores the file again; the undeclared section has to survive it, which the raw read
  // below confirms.
  s.get_setting("accessibility", "zoom")->set_value(true);
  ConfigFile raw;
  ASSERT_EQ(raw.load(SettingsManager::kDefaultPath), Error::kOk);
  EXPECT_EQ(raw.get_value("g_klotski", "skin").as_string(), "wood");
  EXPECT_EQ(raw.get_value("accessibility", "zoom"), Variant(true));
}

TEST_F(SettingsManagerTest, UnreadableFileIsKeptAsideAndDefaultsApply) {
  write_file_atomic(SettingsManager::kDefaultPath, "[audio\nsfx=");
  TestSettings s;
  LogCapture log;
  EXPECT_EQ(s.load(), Error::kParseError);
  EXPECT_TRUE(log.contains("Failed to load settings"));
  // A file that can't be parsed still counts as an earlier run, so the first-run locale is not
  // chosen again.
  EXPECT_FALSE(s.is_first_run());
  EXPECT_EQ(read_file(std::string(SettingsManager::kDefaultPath) + ".bad").value_or(""),
            "[audio\nsfx=");
  EXPECT_EQ(s.get_setting("audio", "sfx")->get_value(), Variant(100));
  ConfigFile raw;
  // The damaged text was moved away and a readable file now stands in its place.
  EXPECT_EQ(raw.load(SettingsManager::kDefaultPath), Error::kOk);
}

TEST_F(SettingsManagerTest, EachUnreadableFileIsKeptBesideTheEarlierOnes) {
  // Both rounds damage the same path. The first text goes to ".bad"; that name is then taken, so
  // the second goes to ".bad.2" and neither is overwritten.
  for (const char* text : {"[audio\nsfx=", "\x01\x02 junk"}) {
    write_file_atomic(SettingsManager::kDefaultPath, text);
    TestSettings s;
    LogCapture log;
    EXPECT_EQ(s.load(), Error::kParseError);
    EXPECT_EQ(log.errors().size(), 1u);
  }
  const std::string base = std::string(SettingsManager::kDefaultPath) + ".bad";
  EXPECT_EQ(read_file(base).value_or(""), "[audio\nsfx=");
  EXPECT_EQ(read_file(base + ".2").value_or(""), "\x01\x02 junk");
}

TEST_F(SettingsManagerTest, HookAndLateDeclarations) {
  SettingsManager s("user://other.cfg");
  std::vector<std::string> seen;
  s.set_configure_hook([&](SettingsManager& m, bool first_run) {
    EXPECT_TRUE(first_run);
    m.add_setting("ad", "last_interstitial", 0);
  });
  s.load();
  // Declared after load(), so there is no later point at which its action would run: add_setting
  // runs it at once with the value in force and stores the setting too.
  Setting& late = s.add_setting("g_snake", "button_mode", false,
                                [&](const Variant& v) { seen.push_back(v.to_string()); });
  EXPECT_EQ(seen, std::vector<std::string>{"false"});
  // Compares addresses: the second call returns the existing setting, so a reference held from the
  // first one stays the right one.
  EXPECT_EQ(&s.add_setting("g_snake", "button_mode", true), &late);  // declared once
  ConfigFile raw;
  raw.load("user://other.cfg");
  EXPECT_TRUE(raw.has_section_key("g_snake", "button_mode"));
  EXPECT_TRUE(raw.has_section_key("ad", "last_interstitial"));
}

}  // namespace
}  // namespace engine

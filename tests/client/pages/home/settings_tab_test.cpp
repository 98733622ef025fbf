// The settings and credits tabs on the real home page (debug channel): the hidden account block,
// the language list and its toast in the new language, the vibration, animation and zoom
// switches, the volume sliders and their reset buttons, the reset of all game data, the
// connections dropped on exit, and the credits' version, QQ link and rating.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/pages/home/home_page.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/app_config.h"
#include "engine/io/paths.h"
#include "engine/io/settings_manager.h"
#include "engine/os/os.h"
#include "global/gui/loading_overlay.h"
#include "global/gui/toast.h"
#include "global/services/app_settings_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/scale_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

namespace fs = std::filesystem;

// Opens the home page on a chosen tab and gives short ways to reach a setting and to count
// vibrations. Settings can be changed before the page opens, to test what it starts with, or
// afterwards, to test that it follows.
class SettingsTabTest : public HomeTest {
 protected:
  void TearDown() override {
    // The translation server is a singleton shared by the tests of this process, so a language
    // left behind would change the texts that later tests compare.
    engine::TranslationServer::get().set_locale("en");
    HomeTest::TearDown();
  }
  // Opens the home page on the tab `tab` (a child of the pager's box).
  HomePage* open_on(engine::Control* (*pick)(HomePage*)) {
    Page::open_first_page(tree(), "/home");
    home = dynamic_cast<HomePage*>(current());
    // EXPECT and a plain return are used because googletest's ASSERT macros work in void functions
    // alone. Callers get null and must check it.
    EXPECT_NE(home, nullptr);
    if (!home) return nullptr;
    seconds(1.0);
    // The pager is switched by the tab's own index, so the helper doesn't depend on how many tabs
    // come before it. The waits around the switch give the page and then the pager time to settle.
    home->_tab_container->set_current_tab(pick(home)->get_index());
    seconds(0.6);
    return home;
  }
  SettingsTab* open_settings() {
    HomePage* h = open_on([](HomePage* p) -> engine::Control* { return p->_settings_tab; });
    return h ? h->_settings_tab : nullptr;
  }
  engine::Setting* setting(const char* section, const char* key) {
    return AppSettingsManager::instance()->get_setting(section, key);
  }
  // Counts the recorded vibrations that lasted exactly ms, so pulses of another length, such as a
  // tap's click, don't disturb the count. Each comparison adds 0 or 1.
  int vibrations_of(int ms) {
    int n = 0;
    for (const auto& v : engine::os().vibrations()) n += v.duration_ms == ms;
    return n;
  }

  // Set by open_on() and null before it; tests read it directly once the page is open.
  HomePage* home = nullptr;
};

TEST_F(SettingsTabTest, TheTabsFollowTheShopWithTheirButtons) {
  ASSERT_TRUE(open_settings());
  auto* box = home->_tab_box;
  const int shop = home->_shop_tab->get_index();
  EXPECT_EQ(home->_settings_tab->get_index(), shop + 1);
  EXPECT_EQ(home->_credits_tab->get_index(), shop + 2);
  EXPECT_EQ(home->_credits_tab->get_index(), box->get_child_count() - 1);
  // One button per page of the box means a tab's index also finds its button, which the next lines
  // rely on.
  ASSERT_EQ(int(home->_tab_buttons.size()), box->get_child_count());
  EXPECT_EQ(home->_tab_buttons[size_t(shop + 1)]->get_name(), "SettingsButton");
  EXPECT_EQ(home->_tab_buttons[size_t(shop + 2)]->get_name(), "CreditsButton");
  // The bar follows the pager.
  EXPECT_TRUE(home->_tab_buttons[size_t(shop + 1)]->is_pressed());
  tap(home->_tab_buttons[size_t(shop + 2)]);
  seconds(0.6);
  EXPECT_EQ(home->_tab_container->get_current_tab(), shop + 2);
}

TEST_F(SettingsTabTest, WithoutAccountsTheAccountBlockAndLogoutAreHidden) {
  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->_account_settings->is_visible());
  EXPECT_FALSE(tab->_logout_button->is_visible());
  // Exactly the three volume sliders.
  std::vector<std::string> keys;
  // Comparing the whole list checks the number of sliders and their order as well as their keys.
  // Other tests pick sliders by position: 1 is bgm, 2 is sfx.
  for (SettingSlider* s : tab->_sliders) keys.push_back(s->section + "/" + s->key);
  EXPECT_EQ(keys, (std::vector<std::string>{"audio/master", "audio/bgm", "audio/sfx"}));
}

TEST_F(SettingsTabTest, ALocaleChangeSelectsItsEntryAndToastsInTheNewLanguage) {
  // Set before the page opens, so the list has to pick up the stored language while it is being
  // built. The entries run en 0, zh_CN 1, zh_HK 2.
  ASSERT_TRUE(setting("language", "locale")->set_value("zh_HK"));
  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->_locale_option_button->get_selected(), 2);
  ASSERT_EQ(tab->_locale_option_button->get_item_count(), 3);
  EXPECT_EQ(tab->_locale_option_button->get_item_text(1), "简体中文");

  engine::TranslationServer& ts = engine::TranslationServer::get();
  // The expected toast is put together from the real translation of the word, which can be looked
  // up only while that language is active. The locale then returns to zh_HK, matching the stored
  // setting, before the cases begin.
  ts.set_locale("zh_CN");
  const std::string zh_cn_language = ts.translate(":LANGUAGE");
  ts.set_locale("zh_HK");
  // If the lookup handed back the bare key, the expected toast would be wrong too, so the test
  // stops here.
  ASSERT_NE(zh_cn_language, ":LANGUAGE");
  struct Case {
    int index;
    const char* code;
    std::string toast;
  };
  const Case cases[] = {
      {0, "en", "Language: English"},
      {1, "zh_CN", zh_cn_language + ": 简体中文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The list's choice, as the pop-up reports it.
    tab->_locale_option_button->select(c.index);
    // The signal is emitted by hand because no pop-up is opened; the selection is made first, so
    // the handler sees the list as it would be after a real choice.
    tab->_locale_option_button->item_selected.emit(c.index);
    EXPECT_EQ(setting("language", "locale")->get_value().as_string(), c.code);
    EXPECT_EQ(ts.get_locale(), c.code);
    EXPECT_TRUE(toasted(c.toast)) << c.toast;
  }
  // A change made elsewhere selects its entry too.
  ASSERT_TRUE(setting("language", "locale")->set_value("zh_HK"));
  EXPECT_EQ(tab->_locale_option_button->get_selected(), 2);
}

TEST_F(SettingsTabTest, VibrationOnVibratesOnceAtMediumStrengthAndOffNothing) {
  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(tab->_vibration_toggle->is_pressed());
  struct Case {
    bool on;
    int medium;
    const char* toast;
  };
  // The order matters: the switch starts on, so the first tap turns it off and the second turns it
  // on again.
  const Case cases[] = {{false, 0, "Vibration: Off"}, {true, 1, "Vibration: On"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    // Forgets the pulses of the previous case, so the counts below belong to this tap alone.
    engine::os().clear_vibrations();
    tap(tab->_vibration_toggle);
    EXPECT_EQ(setting("accessibility", "vibration")->get_value().as_bool(), c.on);
    EXPECT_EQ(tab->_vibration_toggle->is_pressed(), c.on);
    EXPECT_EQ(vibrations_of(VibrationManager::MEDIUM_DURATION_MS), c.medium);
    // Off: not even the tap's own light click.
    if (!c.on) {
      EXPECT_TRUE(engine::os().vibrations().empty());
    }
    EXPECT_TRUE(toasted(c.toast));
    seconds(1.5);
  }
}

TEST_F(SettingsTabTest, AnimationAndZoomSwitchesSetTheirSettings) {
  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  tap(tab->_animation_toggle);
  EXPECT_FALSE(setting("accessibility", "animation")->get_value().as_bool());
  EXPECT_TRUE(toasted("Animation: Off"));

  // Zoom: the cover first, the setting after its delay, then the cover goes.
  LoadingOverlay* cover = LoadingOverlay::instance();
  ASSERT_FALSE(tab->_zoom_toggle->is_pressed());
  tap(tab->_zoom_toggle);
  // Checked straight after the tap: the cover is already up while the setting still has its old
  // value. After 0.3 seconds the setting has changed and the cover is gone.
  EXPECT_TRUE(cover->is_visible());
  EXPECT_FALSE(setting("accessibility", "zoom")->get_value().as_bool());
  seconds(0.3);
  EXPECT_TRUE(setting("accessibility", "zoom")->get_value().as_bool());
  EXPECT_DOUBLE_EQ(ScaleManager::get_content_scale(&tree()), AppSettingsManager::ZOOM);
  EXPECT_FALSE(cover->is_visible());
  EXPECT_TRUE(toasted("Zoom: On"));
  // A change from elsewhere moves the switch.
  setting("accessibility", "zoom")->set_value(false);
  EXPECT_FALSE(tab->_zoom_toggle->is_pressed());
  // No frames are run after the direct change, so both the switch and the content scale must
  // follow within the set_value call itself.
  EXPECT_DOUBLE_EQ(ScaleManager::get_content_scale(&tree()), 1.0);
}

TEST_F(SettingsTabTest, ASliderShowsItsResetOnlyAwayFromTheDefault) {
  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  SettingSlider* bgm = tab->_sliders[1];
  engine::Setting* s = setting("audio", "bgm");
  EXPECT_EQ(bgm->_title_label->get_text(), ":VOLUME_BGM");
  EXPECT_EQ(bgm->_value_label->get_text(), "100");
  EXPECT_FALSE(bgm->_reset_button->is_visible());

  struct Case {
    const char* what;
    double slider;  // < 0: the reset button is pressed instead
    int64_t stored;
    bool reset_shown;
  };
  // The cases run in order on one slider, each starting where the last ended. The reset at the end
  // has a button to press because the case before it left the volume at 73.
  const Case cases[] = {
      {"moved down", 40, 40, true},
      {"to silence", 0, 0, true},
      {"back to the default", 100, 100, false},
      {"moved again", 73.4, 73, true},
      {"reset", -1, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.slider >= 0) {
      bgm->_slider->set_value(c.slider);
    } else {
      frames(1);  // laid out since it showed
      tap(bgm->_reset_button);
    }
    EXPECT_EQ(s->get_value().as_int(), c.stored);
    EXPECT_EQ(bgm->_value_label->get_text(), std::to_string(c.stored));
    EXPECT_EQ(bgm->_reset_button->is_visible(), c.reset_shown);
    // The slider itself must land on the stored whole number: after set_value(73.4) the setting,
    // the label and the handle all read 73.
    EXPECT_DOUBLE_EQ(bgm->_slider->get_value(), double(c.stored));
  }
  // Changed elsewhere: the slider follows; the other sliders keep their values.
  ASSERT_TRUE(s->set_value(25));
  EXPECT_DOUBLE_EQ(bgm->_slider->get_value(), 25.0);
  // The change to bgm must not spill over: master still reads 100, and sfx is still at its
  // default, so its reset button stays hidden.
  EXPECT_EQ(tab->_sliders[0]->_value_label->get_text(), "100");
  EXPECT_FALSE(tab->_sliders[2]->_reset_button->is_visible());
}

TEST_F(SettingsTabTest, ResetClearsRecordsSavesAndFavouritesAtTheFirstPress) {
  // Gives one game a favourite mark, a record and a saved game, the three things the reset has to
  // clear.
  GameInfoManager* games = GameInfoManager::instance();
  engine::Ref<GameInfo> info = games->get_info("g_2048");
  ASSERT_TRUE(info);
  info->favourite = true;
  games->update_info(*info);
  RecordManager::instance()->save(*info, engine::Dictionary{{"highscore", 512}});
  // An ofstream creates a file but not its folder. The stream on the next line is a temporary, so
  // the file is closed and complete before has_save looks for it.
  fs::create_directories(engine::globalize_path(SaveGameManager::DIR));
  { std::ofstream(engine::globalize_path(SaveGameManager::path_of(*info))) << "4\n"; }
  // Proves that the save and the record exist first; otherwise the checks after the reset would
  // pass with nothing to clear.
  ASSERT_TRUE(SaveGameManager::instance()->has_save(*info));
  ASSERT_FALSE(RecordManager::instance()->load(*info).empty());

  SettingsTab* tab = open_settings();
  ASSERT_NE(tab, nullptr);
  // A single tap with no confirmation to answer: the toast and the cleared data are expected right
  // after it.
  tap(tab->_reset_button);
  EXPECT_TRUE(toasted(":RESET_COMPLETED"));
  EXPECT_FALSE(SaveGameManager::instance()->has_save(*info));
  EXPECT_TRUE(RecordManager::instance()->load(*info).empty());
  // The entry is asked for again, since info is the object this test marked as a favourite itself.
  // The line below checks that the record's file is gone from disk, beyond load() returning
  // nothing.
  EXPECT_FALSE(games->get_info("g_2048")->favourite);
  EXPECT_FALSE(fs::exists(engine::globalize_path(RecordManager::path_of(*info))));
}

TEST_F(SettingsTabTest, LeavingTheTreeDropsEveryConnectionToTheSettings) {
  const char* keys[][2] = {{"language", "locale"},
                           {"accessibility", "vibration"},
                           {"accessibility", "animation"},
                           {"accessibility", "zoom"},
                           {"audio", "master"},
                           {"audio", "bgm"},
                           {"audio", "sfx"}};
  // Other parts of the app may listen to these settings too, so the counts are taken before the
  // page opens. They must rise while it is open and return to exactly these numbers once it is
  // removed.
  std::vector<int> before;
  for (auto& k : keys) before.push_back(setting(k[0], k[1])->updated.connection_count());
  ASSERT_TRUE(open_settings());
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_GT(setting(keys[i][0], keys[i][1])->updated.connection_count(), before[i]) << keys[i][1];
  // The home page leaves the tree: the tab and its sliders stop listening.
  std::unique_ptr<engine::Node> gone = root()->remove_child(home);
  // The removed page is still owned by gone, so its tabs exist while the counts are compared and
  // home can still be read at the end of the test.
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(setting(keys[i][0], keys[i][1])->updated.connection_count(), before[i]) << keys[i][1];
  // And a change no longer reaches it.
  EXPECT_TRUE(setting("accessibility", "vibration")->set_value(false));
  // The switch started on and the setting has just gone to false. A connection left behind would
  // have turned the switch off as well.
  EXPECT_TRUE(home->_settings_tab->_vibration_toggle->is_pressed());
}

// --- credits -----------------------------------------------------------------------------------

TEST_F(SettingsTabTest, CreditsShowTheVersionAndOpenTheConfiguredQqLink) {
  HomePage* h = open_on([](HomePage* p) -> engine::Control* { return p->_credits_tab; });
  ASSERT_NE(h, nullptr);
  CreditsTab* tab = h->_credits_tab;
  EXPECT_EQ(tab->_version_label->get_text(), "1.0.0");

  struct Case {
    const char* link;
    bool opened;
  };
  const Case cases[] = {{"https://qm.qq.invalid/group-42", true},
                        {"http://qm.qq.invalid/group-7", true},
                        {"javascript:alert(1)", false},
                        {"", false}};
  // The link is replaced while the tab is already open, so the button has to read the
  // configuration when it is pressed. The https and http links must open; the javascript one and
  // the empty one must not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    engine::Dictionary data = engine::AppConfig::data();
    data["qq"] = engine::Dictionary{{"group_link", std::string(c.link)}};
    engine::AppConfig::set_data(data);
    // Opened links pile up from case to case, so the test compares growth: one more entry for a
    // link that opens, none for the others.
    const size_t before = engine::os().opened_urls().size();
    tap(tab->_qq_button);
    const auto& urls = engine::os().opened_urls();
    ASSERT_EQ(urls.size(), before + (c.opened ? 1 : 0));
    if (c.opened) {
      EXPECT_EQ(urls.back(), c.link);
    }
  }
}

TEST_F(SettingsTabTest, EveryCreditsTabShowsTheSameTwoLinkPictures) {
  // Home builds its tabs on every visit: the icons are rasterised once, each its own picture.
  CreditsTab first, second;
  // Checked first because an icon missing from both tabs would compare equal below and look like a
  // shared picture.
  ASSERT_TRUE(first._qq_icon->get_texture() && first._rating_icon->get_texture());
  EXPECT_NE(first._qq_icon->get_texture(), first._rating_icon->get_texture());
  EXPECT_EQ(first._qq_icon->get_texture(), second._qq_icon->get_texture());
  EXPECT_EQ(first._rating_icon->get_texture(), second._rating_icon->get_texture());
}

}  // namespace
}  // namespace app::home_test

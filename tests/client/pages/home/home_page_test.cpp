// "/home" itself: the tab bar in step with the pager, the tab events, the shop badge, the
// palette and music on entry, and the first-run guide.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/pages/home/home_page.h"
#include "client/pages/login/channel_app_fixture.h"
#include "engine/audio/audio_server.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/config_file.h"
#include "engine/io/file_writer.h"
#include "engine/os/os.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/taptap_proxy_base.h"
#include "global/services/music/bgm_player.h"
#include "global/services/palettes/palette_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "home_fixture.h"

namespace app::home_test {
namespace {

// 2031-03-14 12:00:00 UTC.
constexpr double kNoon = 1931342400.0;

// Drives "/home" with taps and frames, and reads the page's own fields to see the result. The
// fixture keeps the first-run guide, so every page opened here has it until a test finishes it.
class HomePageTest : public HomeTest {
 protected:
  HomePage* open_home() {
    Page::open_first_page(tree(), "/home");
    // A null result is reported with EXPECT, because the fatal ASSERT macros cannot be used in a
    // function that returns a value. Each test therefore asserts on the returned pointer before
    // using it.
    auto* home = dynamic_cast<HomePage*>(current());
    EXPECT_NE(home, nullptr);
    seconds(1.0);
    return home;
  }
  // Returns the lowest pressed index, or -1 when no button is pressed, so a comparison with a tab
  // index also fails when nothing is pressed.
  int pressed_button(HomePage* home) {
    for (size_t i = 0; i < home->_tab_buttons.size(); ++i)
      if (home->_tab_buttons[i]->is_pressed()) return int(i);
    return -1;
  }
  static bool acknowledged() {
    // Reads the setting held in memory. Whether it also reached the disk is a separate check, made
    // on the stored file in the finishing test.
    return AppSettingsManager::instance()
        ->get_setting("preferences", "home_page_guide_acknowledged")
        ->get_value()
        .as_bool();
  }
  // Nothing claimable in any store: today's free grants taken, no videos left, few pulls.
  static void claim_nothing() {
    // The grants are dated by the engine's clock, so a test that sets the time must do so before
    // calling this.
    const int64_t now = engine::os().clock().unix_seconds();
    for (AcquirableManager* s : std::initializer_list<AcquirableManager*>{
             CoinManager::instance(), TicketManager::instance(), TcgManager::instance()}) {
      s->last_free = now;
      // A video today, so the daily allowance is not renewed, and its cooldown is over.
      s->last_ad = now - 60 * s->ad_cooldown - 1;
      // With the cooldown already over, the count alone blocks the video: a test that sets it to 1
      // makes that store claimable without touching the times.
      s->available_ad_count = 0;
    }
    TcgManager::instance()->count = 0;
  }
};

TEST_F(HomePageTest, ButtonsAndPagerStayInStepBothWays) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  // Fatal, because the loops below index the buttons up to 4.
  ASSERT_EQ(home->_tab_buttons.size(), 5u);
  EXPECT_EQ(home->_tab_container->get_current_tab(), 0);
  EXPECT_EQ(pressed_button(home), 0);
  // A button moves the pager; the pager moves the button.
  for (int i : {2, 4, 1, 3, 0}) {
    tap(home->_tab_buttons[size_t(i)]);
    seconds(0.6);
    EXPECT_EQ(home->_tab_container->get_current_tab(), i);
    EXPECT_EQ(pressed_button(home), i);
  }
  for (int i : {3, 1, 4}) {
    // The pager is moved directly, with no tap. The button is checked before any frame runs, so it
    // has to follow within this call and not when the scroll ends.
    home->_tab_container->set_current_tab(i);
    EXPECT_EQ(pressed_button(home), i) << "pressed as the scroll starts";
    seconds(0.6);
    EXPECT_EQ(home->_tab_container->get_current_tab(), i);
  }
}

TEST_F(HomePageTest, TheShopBadgeShowsWhatCanBeClaimedAtBuild) {
  // Comes before any grant is dated, as both the claims and the badge depend on the current time.
  engine::os().clock().set_time(kNoon);
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the
    // stores through their singletons.
    void (*set)();
    bool shown;
  };
  const Case cases[] = {
      {"free coins", [] { CoinManager::instance()->last_free = 0; }, true},
      {"ticket video", [] { TicketManager::instance()->available_ad_count = 1; }, true},
      {"card-pull video", [] { TcgManager::instance()->available_ad_count = 1; }, true},
      {"ten pulls", [] { TcgManager::instance()->count = 10; }, true},
      {"nine pulls", [] { TcgManager::instance()->count = 9; }, false},
      {"nothing", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stores outlive each home page, so every case starts from a full reset. Without it the
    // free coins of the first case would still light the badge in the "nine pulls" case.
    claim_nothing();
    c.set();
    // Opened only after the state is set, since the badge is judged as the page is built. A new
    // page is needed for each case.
    HomePage* home = open_home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->_shop_badge->is_visible(), c.shown);
  }
}

TEST_F(HomePageTest, ACooldownEndingLeavesTheBadgeUntilAStoreChanges) {
  engine::os().clock().set_time(kNoon);
  claim_nothing();
  TicketManager* tickets = TicketManager::instance();
  tickets->available_ad_count = 1;
  // Leaves 30 seconds of cooldown at noon. With a cooldown of 10 minutes, for example, the last
  // video would be 570 seconds old; advancing the clock by 60 makes it 630, past the 600 needed.
  tickets->last_ad = int64_t(kNoon) - 60 * tickets->ad_cooldown + 30;
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(home->_shop_badge->is_visible());
  engine::os().clock().advance(60);
  // Runs frames after the clock has jumped, giving the page a chance to react before the badge is
  // checked again.
  seconds(1.5);
  // Shows that a video really can be claimed now, so the hidden badge below means it was not
  // refreshed, not that there was nothing to claim.
  ASSERT_TRUE(tickets->can_acquire_ad());
  EXPECT_FALSE(home->_shop_badge->is_visible());
  // Any store's change counts.
  ASSERT_TRUE(CoinManager::instance()->acquire(1));
  // The coins only trigger the refresh; their free grant is already taken. What lights the badge
  // is the ticket video that became ready earlier. No frame runs in between, so the update happens
  // during the change itself.
  EXPECT_TRUE(home->_shop_badge->is_visible());
}

TEST_F(HomePageTest, ComingHomeEndsAPaletteTryOutAndStartsTheMusic) {
  // Lives until the end of the test body, so it is there for the whole of the music check.
  engine::AudioServer audio;
  PaletteManager* pm = PaletteManager::instance();
  // Taken before the try-out, to compare with the palette in force after the return.
  const engine::Ref<Palette> chosen = pm->get_palette_in_force();
  engine::Ref<Palette> paper = pm->find_palette(":PALETTE_PAPER");
  ASSERT_TRUE(paper && chosen && paper != chosen);
  ASSERT_TRUE(open_from_home("/home/g_2048"));
  pm->try_out_palette(paper);
  ASSERT_EQ(pm->get_palette_in_force(), paper);
  BgmPlayer* bgm = BgmPlayer::instance();
  ASSERT_NE(bgm, nullptr);
  // Silences the player first, so that music playing at the end must have been started by the
  // return to "/home".
  bgm->stop();
  ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
  ASSERT_TRUE(settle());
  EXPECT_EQ(current_path(), "/home");
  EXPECT_FALSE(pm->get_temp_palette());
  EXPECT_EQ(pm->get_palette_in_force()->name, chosen->name);
  auto* home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  // Checks the page as drawn as well as the manager's state: the buttons must have been styled
  // with the chosen palette, not the one tried out.
  auto* normal =
      dynamic_cast<engine::StyleBoxFlat*>(home->_tab_buttons[0]->get_theme_stylebox("normal"));
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->get_bg_color(), chosen->color_4);
  EXPECT_TRUE(bgm->is_playing());
}

// --- the guide ---------------------------------------------------------------------------

class HomeGuideTest : public HomePageTest {
 protected:
  // The page's pointer may outlive the guide it points to, so it is only compared with the
  // addresses of the page's children and never followed until one matches. A finished guide gives
  // null.
  HomePageGuide* guide(HomePage* home) {
    HomePageGuide* g = home->_guide;
    for (const auto& c : home->children())
      if (c.get() == g) return g;
    return nullptr;
  }
  // Needs a guide still on the page: the result of the lookup is used without a null check, here
  // and in the two steps below.
  std::string counter(HomePage* home) { return guide(home)->_page->page_label->get_text(); }
  void next(HomePage* home) {
    // The wait covers the whole step, including a tab scroll, so the panel is back and can be
    // tapped again when this returns.
    tap(guide(home)->_page->next_button);
    seconds(0.6);
  }
  void prev(HomePage* home) {
    tap(guide(home)->_page->prev_button);
    seconds(0.6);
  }
};

TEST_F(HomeGuideTest, AFirstStartShowsPageOne) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  HomePageGuide* g = guide(home);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->is_visible());
  EXPECT_TRUE(g->_page->is_visible());
  EXPECT_EQ(counter(home), "(1/5)");
  EXPECT_EQ(g->_page->title_label->get_text(), engine::tr(HomePageGuide::TITLE_KEYS[0]));
  EXPECT_EQ(g->_page->content_label->get_text(), engine::tr(HomePageGuide::CONTENT_KEYS[0]));
  EXPECT_TRUE(g->_page->prev_button->is_disabled());
  EXPECT_FALSE(g->_page->next_button->is_disabled());
  // Back on page 1 does nothing.
  g->_page->prev_button->pressed.emit();
  seconds(0.6);
  EXPECT_EQ(counter(home), "(1/5)");
  EXPECT_EQ(home->_tab_container->get_current_tab(), 0);
}

TEST_F(HomeGuideTest, EachStepLandsOnItsTabAndBackUndoesIt) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  // The expected tabs are asked of the page itself, so the table below does not depend on the
  // order of the tabs.
  const int games = home->_games_tab->get_index(), shop = home->_shop_tab->get_index(),
            palette = home->_palette_tab->get_index();
  ShopTab* s = home->_shop_tab;
  // Hides the application's Page class for the rest of this test; the helpers are members of the
  // fixture and are not affected.
  struct Page {
    int tab;
    engine::Button* shop_section;
  };
  // Pages 1 to 5.
  const Page pages[] = {{games, nullptr},
                        {shop, s->_ticket_toggle},
                        {shop, s->_coin_toggle},
                        {palette, nullptr},
                        {games, nullptr}};
  for (int i = 1; i < 5; ++i) {
    SCOPED_TRACE(i + 1);
    // The panel is away while the step runs: no second step can start.
    tap(guide(home)->_page->next_button);
    // The panel is only expected to be away when the tab changes. Going from page 2 to 3 stays in
    // the shop and just switches section, so that step is skipped here.
    if (pages[i].tab != pages[i - 1].tab) {
      EXPECT_FALSE(guide(home)->_page->is_visible());
      EXPECT_TRUE(guide(home)->is_running_step());
    }
    seconds(0.6);
    EXPECT_TRUE(guide(home)->_page->is_visible());
    EXPECT_EQ(counter(home), engine::format("(%d/5)", i + 1));
    EXPECT_EQ(home->_tab_container->get_current_tab(), pages[i].tab);
    if (pages[i].shop_section) {
      EXPECT_TRUE(pages[i].shop_section->is_pressed());
    }
  }
  // Each page back undoes its step; back from page 3 returns the shop to its ticket section.
  for (int i = 4; i-- > 0;) {
    // The loop condition lowers the index before the body runs, so the body sees 3, 2, 1, 0 and
    // expects pages 4, 3, 2, 1.
    SCOPED_TRACE(i + 1);
    prev(home);
    EXPECT_EQ(counter(home), engine::format("(%d/5)", i + 1));
    EXPECT_EQ(home->_tab_container->get_current_tab(), pages[i].tab);
    if (pages[i].shop_section) {
      EXPECT_TRUE(pages[i].shop_section->is_pressed());
    }
  }
  EXPECT_TRUE(guide(home)->_page->prev_button->is_disabled());
}

TEST_F(HomeGuideTest, FinishingStoresTheSettingAndTheGuideNeverShowsAgain) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  // Four steps lead from page 1 to page 5. Reaching the last page does not count as finishing; the
  // fifth press does.
  for (int i = 0; i < 4; ++i) next(home);
  EXPECT_EQ(counter(home), "(5/5)");
  EXPECT_FALSE(acknowledged());
  next(home);
  EXPECT_TRUE(acknowledged());
  EXPECT_EQ(guide(home), nullptr);
  EXPECT_EQ(home->_tab_container->get_current_tab(), home->_games_tab->get_index());
  // Writes may still be pending, so they are flushed before the file is read back.
  engine::flush_file_writes();
  engine::ConfigFile stored;
  ASSERT_EQ(stored.load("user://settings.cfg"), engine::Error::kOk);
  EXPECT_TRUE(stored.get_value("preferences", "home_page_guide_acknowledged").as_bool());
  // The next home page has none.
  home = open_home();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(guide(home), nullptr);
}

TEST_F(HomeGuideTest, AHomePageLeftMidGuideStartsItAgainAtPageOne) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  next(home);
  next(home);
  EXPECT_EQ(counter(home), "(3/5)");
  // Away while a step runs, too.
  tap(guide(home)->_page->next_button);
  ASSERT_TRUE(open_from_home("/home/g_2048"));
  ASSERT_TRUE(Page::change_page(tree(), "/home", SceneTransitionOverlay::PATH));
  ASSERT_TRUE(settle());
  // The page was rebuilt by the round trip, so the earlier pointer must be replaced before
  // anything is read through it.
  home = dynamic_cast<HomePage*>(current());
  ASSERT_NE(home, nullptr);
  seconds(1.0);
  ASSERT_NE(guide(home), nullptr);
  EXPECT_EQ(counter(home), "(1/5)");
  EXPECT_EQ(home->_tab_container->get_current_tab(), home->_games_tab->get_index());
  // Leaving in the middle must not count as finishing, or the guide would not have come back.
  EXPECT_FALSE(acknowledged());
}

TEST_F(HomeGuideTest, EveryLocaleHasAsManyTitlesAsContentsAndAsTheOthers) {
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  HomePageGuide* g = guide(home);
  ASSERT_NE(g, nullptr);
  const auto& ts = engine::TranslationServer::get();
  const size_t count = g->page_titles.at("en").size();
  EXPECT_EQ(count, 5u);
  // The first page needs no command, so five pages need at least four.
  EXPECT_LE(count, g->_commands.size() + 1);
  for (const AppSettingsManager::Locale& l : AppSettingsManager::LOCALES) {
    SCOPED_TRACE(l.code);
    ASSERT_TRUE(g->page_titles.count(l.code));
    ASSERT_TRUE(g->page_contents.count(l.code));
    EXPECT_EQ(g->page_titles.at(l.code).size(), count);
    EXPECT_EQ(g->page_contents.at(l.code).size(), count);
    for (const char* key : HomePageGuide::TITLE_KEYS) EXPECT_TRUE(ts.has_translation(l.code, key));
    for (const char* key : HomePageGuide::CONTENT_KEYS)
      EXPECT_TRUE(ts.has_translation(l.code, key));
  }
  // The texts follow the locale in force.
  engine::TranslationServer::get().set_locale("zh_HK");
  // The page is built under the other locale, which is then put back before any fatal check can
  // leave the test early. No frame runs before the title is read, so it still shows the text it
  // was given while being built.
  home = open_home();
  engine::TranslationServer::get().set_locale("en");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(guide(home)->_page->title_label->get_text(), "歡迎");
}

}  // namespace
}  // namespace app::home_test

// --- on channels --------------------------------------------------------------------------

namespace app::testing {
namespace {

// Repeats the opening helper because the app is a member here, not the fixture itself. Both tests
// call start() with a channel flag before opening the page.
class HomeChannelTest : public ChannelAppTest {
 protected:
  HomePage* open_home() {
    Page::open_first_page(app->tree(), "/home");
    auto* home = dynamic_cast<HomePage*>(app->current());
    EXPECT_NE(home, nullptr);
    app->seconds(1.0);
    return home;
  }
};

TEST_F(HomeChannelTest, EachTabChangeIsLoggedTwiceWithItsIndex) {
  start({.flag = "taptap_cn"});
  auto* tap_proxy = ChannelProvider::current_proxy_as<TapTapProxyBase>();
  ASSERT_NE(tap_proxy, nullptr);
  std::vector<std::string> seen;
  tap_proxy->event_logged.connect([&seen](const std::string& name, const std::string& props) {
    if (name == "home_page_tab_changed") seen.push_back(props);
  });
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  // Drops whatever opening the page logged, leaving only the events caused by the taps.
  seen.clear();
  for (int i : {2, 4, 0}) {
    app->tap(home->_tab_buttons[size_t(i)]);
    app->seconds(0.6);
  }
  // Two equal entries for each tap, in tap order: three taps give six. The last tap, on 0, is a
  // real change because the pager is on 4 by then.
  const std::vector<std::string> expected{R"({"tab":2})", R"({"tab":2})", R"({"tab":4})",
                                          R"({"tab":4})", R"({"tab":0})", R"({"tab":0})"};
  EXPECT_EQ(seen, expected);
}

TEST_F(HomeChannelTest, FinishingTheGuideLogsALeyuanUserIn) {
  start({.flag = "leyuan_233"});
  auto* leyuan = ChannelProvider::current_proxy_as<Leyuan233Proxy>();
  ASSERT_NE(leyuan, nullptr);
  HomePage* home = open_home();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->_guide, nullptr);
  // Checked before the guide is worked through, so the login seen at the end must come from the
  // presses below.
  EXPECT_FALSE(leyuan->is_logged_in());
  // Four presses reach page 5 and the fifth finishes the guide. Its pointer is not used again
  // after that.
  for (int i = 0; i < 5; ++i) {
    app->tap(home->_guide->_page->next_button);
    app->seconds(0.6);
  }
  EXPECT_TRUE(leyuan->is_logged_in());
}

}  // namespace
}  // namespace app::testing

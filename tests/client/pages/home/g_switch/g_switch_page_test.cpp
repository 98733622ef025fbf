// The Switch page in the whole app: the counter stored at every switch-on and kept across
// leaving the page and restarting the app, the lamp off at every opening, the freebies with a
// full wallet, the sounds of switching off, a damaged record, and pictures of the lamp on with
// a freebie in each shipped locale (G_SWITCH_SCREENSHOT_DIR names their folder, the working
// folder by default; docs/ for the README's).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/pages/home/g_switch/g_switch_page.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tcg/tcg_manager.h"
#include "support/app_test.h"
#include "support/locale_shot_test.h"

namespace app {
namespace {

using switch_toy::Freebie;
constexpr const char* kRecord = "user://records/g_switch.json";

template <typename Base>
class SwitchPageFixture : public Base {
 protected:
  GSwitchPage* page() { return dynamic_cast<GSwitchPage*>(this->current()); }
  GSwitch* game() { return page()->_game; }
  void open() {
    ASSERT_TRUE(this->open_from_home("/home/g_switch"));
    page()->_info_overlay->hide();
    this->seconds(0.5);
  }
  void press() { this->tap(page()->_switch_button); }
  // Every draw gives that freebie.
  void always(Freebie f) {
    std::vector<double> p(4, 0.0);
    p[size_t(f)] = 1.0;
    game()->_probabilities = p;
  }
  std::string stored() {
    engine::flush_file_writes();
    return engine::read_file(kRecord).value_or("");
  }
};

class GSwitchPageTest : public SwitchPageFixture<testsupport::AppTest> {
 protected:
  void listen() {
    SfxManager* sfx = SfxManager::instance();
    heard.clear();
    sfx->played.connect(page(), [this](engine::AudioStream* s) { heard.push_back(s); });
  }
  engine::AudioStream* sfx(const char* name) { return SfxManager::instance()->get_sfx(name).get(); }
  std::vector<engine::AudioStream*> heard;
};

TEST_F(GSwitchPageTest, EverySwitchOnIsStoredAtOnceAndKeptAcrossPagesAndRestarts) {
  open();
  EXPECT_EQ(game()->state(), Game::State::CONFIGURING);
  EXPECT_TRUE(page()->_pause_toggle->is_disabled());
  // A banner that shows stays while the toy plays.
  EXPECT_TRUE(page()->allow_in_game_banner_ad);
  always(Freebie::NONE);
  for (int i = 1; i <= 3; ++i) {
    press();
    EXPECT_TRUE(game()->is_on());
    EXPECT_EQ(page()->_count_label->get_text(), std::to_string(i));
    EXPECT_EQ(stored(), "{\"highscore\":[" + std::to_string(i) + "]}");
    press();
    EXPECT_FALSE(game()->is_on());
  }
  EXPECT_EQ(stored(), "{\"highscore\":[3]}");
  press();  // left on
  open();
  EXPECT_EQ(page()->_count_label->get_text(), "4");
  EXPECT_FALSE(game()->is_on());
  TearDown();
  SetUp();
  open();
  EXPECT_EQ(page()->_count_label->get_text(), "4");
  EXPECT_FALSE(game()->is_on());
  EXPECT_FALSE(page()->_lamp->_shade->is_visible());
}

TEST_F(GSwitchPageTest, AFreebieShowingAtCloseIsNotKept) {
  open();
  always(Freebie::COIN);
  const int64_t coins = CoinManager::instance()->count;
  press();
  EXPECT_EQ(game()->shown_freebie(), Freebie::COIN);
  EXPECT_TRUE(page()->_coin_icon->is_visible());
  open();
  EXPECT_EQ(game()->shown_freebie(), Freebie::NONE);
  EXPECT_FALSE(game()->is_on());
  EXPECT_EQ(CoinManager::instance()->count, coins);
}

TEST_F(GSwitchPageTest, FreebiesArePaidOffWithTheChimeAndLostWhenTheWalletIsFull) {
  struct Case {
    Freebie freebie;
    AcquirableManager* (*store)();
    const char* toast;  // on a refusal; none for the card
  };
  const Case cases[] = {
      {Freebie::TICKET, [] { return (AcquirableManager*)TicketManager::instance(); },
       ":SWITCH_TICKETS_FULL"},
      {Freebie::COIN, [] { return (AcquirableManager*)CoinManager::instance(); },
       ":SWITCH_COINS_FULL"},
      {Freebie::CARD, [] { return (AcquirableManager*)TcgManager::instance(); }, nullptr},
  };
  open();
  listen();
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.freebie));
    AcquirableManager* store = c.store();
    store->count = 0;
    always(c.freebie);
    press();
    press();
    EXPECT_EQ(store->count, 1);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), sfx(SfxLibrary::CHIME));
    // A full wallet refuses it: lost, with its toast, and the chime still plays.
    store->count = store->capacity;
    seconds(3.0);
    const size_t toasts_before = toast_texts().size();
    press();
    EXPECT_EQ(game()->shown_freebie(), c.freebie);
    press();
    EXPECT_EQ(game()->shown_freebie(), Freebie::NONE);
    EXPECT_EQ(store->count, store->capacity);
    EXPECT_EQ(heard.back(), sfx(SfxLibrary::CHIME));
    frames(2);
    if (c.toast) {
      EXPECT_TRUE(toasted(c.toast));
    } else {
      EXPECT_EQ(toast_texts().size(), toasts_before);
    }
  }
  // Nothing shown: the plain off sound, and the on sound when switching on.
  always(Freebie::NONE);
  press();
  EXPECT_EQ(heard.back(), sfx(SfxLibrary::SWITCH_ON));
  press();
  EXPECT_EQ(heard.back(), sfx(SfxLibrary::SWITCH_OFF));
}

TEST_F(GSwitchPageTest, ADamagedRecordIsReadAsTheCleanedCounterWithOneLogLine) {
  struct Case {
    const char* file;
    const char* shown;
  };
  for (const Case& c : {Case{"{\"highscore\":[5,3,0,0]}", "3 005"},
                        Case{"{\"highscore\":[\"x\",1200,2]}", "2 999 000"},
                        Case{"{\"highscore\":[]}", "0"}, Case{"{\"highscore\":7}", "0"}}) {
    SCOPED_TRACE(c.file);
    engine::flush_file_writes();
    ASSERT_EQ(engine::write_file_atomic(kRecord, c.file), engine::Error::kOk);
    engine::LogCapture log;
    open();
    EXPECT_EQ(page()->_count_label->get_text(), c.shown);
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
                      [](const std::string& l) { return l.find("g_switch") != std::string::npos; }),
        1);
    press();
    EXPECT_EQ(game()->score, switch_toy::read(engine::Variant(game()->record.get("highscore"))));
  }
}

class GSwitchScreenshotTest : public SwitchPageFixture<testsupport::LocaleShotTest> {};

TEST_P(GSwitchScreenshotTest, TheLampOnWithACard) {
  open();
  game()->score = {234, 1};
  always(Freebie::CARD);
  press();
  seconds(0.3);
  save_screen("g_switch", "G_SWITCH_SCREENSHOT_DIR");
}

INSTANTIATE_TEST_SUITE_P(Locales, GSwitchScreenshotTest, APP_SHIPPED_LOCALES);

}  // namespace
}  // namespace app

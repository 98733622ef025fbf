/*
 * Builds a headless app around one test page and lets a test play it through taps, stepped frames
 * and a game whose result the test picks. SetUp resets the platform state, then lays down flags,
 * configuration, plugin and reward video before the driver and the services that run on them. A
 * test calls open() with a PageKind, usually start(), and later finish() on the game. The kind,
 * the recorded events and the video script are statics shared by all tests of the process, so
 * SetUp resets them each time.
 */
#pragma once
// A small game and its page that drive every path of the game page: with or without a
// configuration overlay, with or without a revive button, portrait or landscape. The page is
// registered under a test-only path; the app's services run on a GroMore channel with a
// scriptable ad plugin and a scripted rewarded video.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/components/end_game_overlay.h"
#include "client/components/out_of_ticket_overlay.h"
#include "client/components/solo_config_overlay.h"
#include "client/pages/templates/game_page.h"
#include "client/pages/templates/page.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_injector.h"
#include "engine/io/app_config.h"
#include "engine/os/fake_plugin.h"
#include "engine/os/os.h"
#include "engine/scene2d/app_driver.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/toast.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/coin_manager.h"
#include "global/services/acquirables/reward_video.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/ad/gromore_adn_proxy.h"
#include "global/services/app_settings_manager.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/tcg/tcg_manager.h"
#include "global/services/toast_manager.h"
#include "support/temp_user_dir.h"

namespace app::game_page_test {

using engine::Dictionary;
using State = Game::State;

// Ends with whatever the test hands to finish(); the reward is the result's coins and pulls.
class TestGame : public Game {
 public:
  TestGame() { set_name("TestGame"); }
  // The numbers travel through stop_async() as the result, and _get_reward() reads them back from
  // it. The task is detached, so the caller must step frames before it looks at the outcome.
  void finish(double coin, double tcg) {
    stop_async(Dictionary{{"coin", coin}, {"tcg", tcg}}).detach();
  }
  // Goes up once per run, so a restart followed by a new start makes it 2.
  int starts = 0;

 protected:
  Dictionary _get_reward(const Dictionary& data) override {
    return Dictionary{{"coin", data.get("coin", 0)}, {"tcg", data.get("tcg", 0)}};
  }
  engine::Task<> _do_start_async(Dictionary) override {
    ++starts;
    co_return;
  }
};

struct PageKind {
  bool config = true;
  bool revive = true;
  bool landscape = false;
  bool show_instructions = false;
};

// The registry builds the page without arguments, so its options wait here: open() writes them and
// the page's constructor copies them.
inline PageKind& next_kind() {
  static PageKind k;
  return k;
}
// Every user event of the test pages: (name, properties).
inline std::vector<std::pair<std::string, Dictionary>>& events() {
  static std::vector<std::pair<std::string, Dictionary>> e;
  return e;
}

class TestGamePage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_page_test/g_page_test_page";
  // Must match PATH, since a page's path is its folder below client/pages.
  static constexpr const char* PAGE = "/home/g_page_test";

  TestGamePage() : GamePage("TestGamePage", PATH) {
    const PageKind kind = next_kind();
    auto info = engine::make_ref<GameInfo>();
    info->set_name("g_page_test");
    info->title = "Test Game";
    info->instructions = "Tap to win.";
    info->landscape = kind.landscape;
    info->show_instructions = kind.show_instructions;
    game_info = info;
    the_game = add_new_child<TestGame>();
    the_game->game_info = info;
    game = the_game;
    // Index 0 puts the game before every other child of the page.
    move_child(the_game, 0);
    if (kind.config) {
      auto* solo = add_new_child<SoloConfigOverlay>();
      solo->title = "Test Game";
      _config_overlay = solo;
    }
    _endgame_overlay = add_new_child<EndGameOverlay>();
    // The end-game overlay exists for every kind; only the visibility of its revive button
    // differs.
    _endgame_overlay->_revive_button->set_visible(kind.revive);
  }
  void _on_game_state_changed(State from, State to) override {
    // With no configuration overlay there is no start button to tap, so the page starts the game
    // itself whenever it comes to CONFIGURING, after a restart as well.
    GamePage::_on_game_state_changed(from, to);
    // After the transition that led here has ended.
    if (!_config_overlay && to == State::CONFIGURING)
      get_tree()->call_deferred(
          [g = engine::Weak<Game>(game)] {
            // The game may be gone by the time the deferred call runs; the weak reference then
            // yields null and nothing starts.
            if (Game* live = g.get()) live->start_async().detach();
          },
          this);
  }
  // The same object as game, kept with its own type so tests can reach finish() and starts.
  TestGame* the_game = nullptr;

 protected:
  void _log_user_event(const std::string& name, const Dictionary& properties) override {
    events().emplace_back(name, properties);
    GamePage::_log_user_event(name, properties);
  }
};

// 2031-03-14 12:00:00 UTC.
inline constexpr double kNoon = 1931342400.0;

// calls counts how often a video was asked for; verdict is the answer the next one gives.
struct ScriptedVideo {
  int calls = 0;
  bool verdict = true;
};
inline ScriptedVideo& video() {
  static ScriptedVideo v;
  return v;
}

class GamePageTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::os().reset_for_tests();
    engine::os().set_name("Android");
    engine::os().clock().set_time(kNoon);
    engine::BuildFlags flags;
    // Has to equal a channel name in the configuration below.
    flags.channel = "taptap_cn";
    engine::os().set_build_flags(flags);
    std::string error;
    engine::AppConfig::set_data(engine::parse_json_object(R"({
      "channels": [{"name": "taptap_cn", "proxy": "TapTapCnProxy", "adn": "GromoreAdnProxy"}],
      "application": {"key": "", "default_locale": "en", "interstitial_ad_interval": 180},
      "gromore": {"android": {"app_id": "a", "app_name": "n", "splash_id": "s", "banner_id": "b",
          "banner_width": 600, "banner_height": 90, "interstitial_video_id": "i",
          "reward_video_id": "r"}}})",
                                                          &error));
    ASSERT_TRUE(error.empty()) << error;
    gromore = engine::os().plugins().add(
        std::make_unique<engine::FakePlugin>(GromoreAdnProxy::PLUGIN_NAME));
    video() = {};
    // The verdict is read when the coroutine runs, so a test can change it between videos. The
    // lambda captures nothing, because captures would not outlive it inside a suspended coroutine.
    set_reward_video([]() -> engine::Task<bool> {
      ++video().calls;
      co_return video().verdict;
    });
    engine::TranslationServer::get().load_dir();
    engine::TranslationServer::get().set_locale("en");
    SceneRegistry::register_class<TestGamePage>();
    next_kind() = {};
    events().clear();

    engine::AppOptions options;
    options.headless = true;
    options.window_size = {720, 1280};
    options.draw = draw_frames();
    driver = std::make_unique<engine::AppDriver>(options);
    ASSERT_TRUE(driver->init());
    settings = add<AppSettingsManager>();
    add<ChannelProvider>();
    // Set through the tuning step so the value is in place before the node joins the tree.
    ads = add_tuned<AdManager>([](AdManager& a) { a.interstitial_video_disabled = false; });
    coins = add<CoinManager>();
    tickets = add<TicketManager>();
    pulls = add<TcgManager>();
    toasts = add<ToastManager>();
    seconds(2.5);  // past the ads' preloads
    // Drops the calls made during start-up, so a test sees only those it causes.
    gromore->clear_calls();
  }
  void TearDown() override {
    // Counts down because each removal shifts the later children. The services leave while the
    // driver still lives, and the platform state they use is reset last.
    for (int i = root()->get_child_count(); i-- > 0;) root()->remove_child(root()->get_child(i));
    driver.reset();
    set_reward_video({});
    engine::os().reset_for_tests();
  }
  virtual bool draw_frames() const { return false; }

  template <typename T>
  T* add() {
    return add_tuned<T>([](T&) {});
  }
  template <typename T, typename F>
  T* add_tuned(F tune) {
    auto node = std::make_unique<T>();
    node->set_process_mode(engine::ProcessMode::kAlways);
    tune(*node);
    // The tree owns the node; the pointer returned is borrowed and ends with the driver.
    return root()->add_child(std::move(node));
  }

  // Opens the test page as the app's first page (no curtain).
  TestGamePage* open(PageKind kind) {
    next_kind() = kind;
    // Null when the path can't be opened or leads to another type of page.
    page = dynamic_cast<TestGamePage*>(Page::open_first_page(tree(), TestGamePage::PAGE));
    frames(2);
    return page;
  }
  // The game page leaves the tree (and is freed).
  void leave() {
    if (page) root()->remove_child(page);
    frames(2);
    // Cleared so that a later start() fails its check instead of using a freed page.
    page = nullptr;
  }

  engine::SceneTree& tree() { return driver->tree(); }
  engine::Node* root() { return driver->tree().get_root(); }
  engine::InputInjector& input() { return driver->injector(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) driver->step();
  }
  // Adding 0.5 rounds to the nearest frame: 0.7 s gives 42 frames, where plain truncation could
  // lose one to floating-point error.
  void seconds(double s) { frames(int(s / kFrame + 0.5)); }
  void tap(engine::Control* c) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_NE(c, nullptr);
    input().tap(c->get_screen_rect().get_center());
    frames(2);
  }
  // Starts the game from the configuration overlay and waits for the slide.
  void start() {
    // solo() reads through page, so page is tested first. A page opened without a configuration
    // overlay fails on the next line.
    SoloConfigOverlay* overlay = page ? solo() : nullptr;
    ASSERT_NE(overlay, nullptr);
    tap(overlay->_start_button);
    seconds(0.7);
  }
  SoloConfigOverlay* solo() { return dynamic_cast<SoloConfigOverlay*>(page->_config_overlay); }
  std::string last_toast() {
    std::string text;
    // Each toast overwrites the text, so the last child wins; with no toast the result is empty.
    for (const auto& c : toasts->children())
      if (auto* t = dynamic_cast<Toast*>(c.get())) text = engine::tr(t->_label->get_text());
    return text;
  }
  OutOfTicketOverlay* out_of_ticket() {
    for (const auto& c : page->children())
      if (auto* o = dynamic_cast<OutOfTicketOverlay*>(c.get()))
        if (!o->is_queued_for_deletion()) return o;
    return nullptr;
  }

  // Declared first, so the folder exists before SetUp() and is destroyed after the other members.
  testsupport::TempUserDir dir;
  std::unique_ptr<engine::AppDriver> driver;
  engine::FakePlugin* gromore = nullptr;
  AppSettingsManager* settings = nullptr;
  AdManager* ads = nullptr;
  CoinManager* coins = nullptr;
  TicketManager* tickets = nullptr;
  TcgManager* pulls = nullptr;
  ToastManager* toasts = nullptr;
  TestGamePage* page = nullptr;
};

}  // namespace app::game_page_test

// The game page: its set-up, pause with its ads, restart from the pause panel, the end-game
// panel's payment and doubling, revive by ticket, the landscape turn and the exit event.
#include "client/pages/templates/game_page.h"

#include <cmath>

#include "game_page_fixture.h"

namespace app::game_page_test {
namespace {

// Both overlays are open at the same time here, so the test is about which one is on top and what
// a tap on it sets off.
TEST_F(GamePageTest, InstructionsOpenOverTheConfigurationOverlay) {
  open({.show_instructions = true});
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->_info_overlay->is_visible());
  EXPECT_TRUE(page->_config_overlay->is_shown());
  // With both visible, the layer decides which one the player sees and taps; the instructions have
  // to be the higher one.
  EXPECT_GT(page->_info_overlay->get_layer(), page->_config_overlay->get_layer());
  EXPECT_EQ(page->game->state(), State::CONFIGURING);
  // Its start button only hides it; the configuration overlay stays for the real start.
  tap(page->_info_overlay->_start_button);
  EXPECT_FALSE(page->_info_overlay->is_visible());
  EXPECT_TRUE(page->_config_overlay->is_shown());
  // The game object counts its own starts. Zero after the tap shows that closing the instructions
  // did not also start a round.
  EXPECT_EQ(page->the_game->starts, 0);

  // Leaving frees the page, so `page` and its overlays must be read afresh after the next open().
  leave();
  open({.show_instructions = false});
  EXPECT_FALSE(page->_info_overlay->is_visible());
}

TEST_F(GamePageTest, ThePauseToggleRunsOnlyWhilePlaying) {
  open({});
  // The page opens in CONFIGURING, where there is nothing to pause yet, so the toggle is disabled
  // until start().
  EXPECT_TRUE(page->_pause_toggle->is_disabled());
  start();
  EXPECT_EQ(page->game->state(), State::STARTED);
  EXPECT_FALSE(page->_config_overlay->is_visible());
  EXPECT_FALSE(page->_pause_toggle->is_disabled());
  // The chrome runs through a pause; the game does not.
  EXPECT_EQ(page->get_process_mode(), engine::ProcessMode::kAlways);
  // A pausable node stops with the tree while the page around it keeps running. If the page were
  // pausable too, the pause panel could not react to the tap that resumes.
  EXPECT_EQ(page->game->get_process_mode(), engine::ProcessMode::kPausable);
}

TEST_F(GamePageTest, PauseShowsThePanelTheInterstitialAndTheBannerAndResumeUndoesIt) {
  open({});
  start();
  // Opening and starting may have made ad calls already. Clearing them lets the counts below be
  // exact from the pause on.
  gromore->clear_calls();
  tap(page->_pause_toggle);
  EXPECT_EQ(page->game->state(), State::PAUSED);
  EXPECT_TRUE(tree().is_paused());
  EXPECT_TRUE(page->_pause_toggle->is_pressed());
  EXPECT_TRUE(page->_pause_overlay->is_visible());
  EXPECT_EQ(gromore->call_count("showInterstitialVideoAd"), 1);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 1);

  tap(page->_pause_overlay->_confirm_button);
  EXPECT_EQ(page->game->state(), State::STARTED);
  EXPECT_FALSE(tree().is_paused());
  EXPECT_FALSE(page->_pause_toggle->is_pressed());
  EXPECT_FALSE(page->_pause_overlay->is_visible());
  // At least one close is required; the exact number is left open, since closing an already closed
  // banner changes nothing for the player.
  EXPECT_GE(gromore->call_count("closeBannerAd"), 1);
  // Closing the banner is not enough by itself: the refreshing has to end with the pause as well.
  EXPECT_FALSE(ads->is_banner_refreshing());

  // Within the interval a second pause has the banner but no interstitial.
  engine::os().clock().advance(60);
  tap(page->_pause_toggle);
  // The counts run on since clear_calls(). The interstitial stays at 1 from the first pause, while
  // the banner goes from 1 to 2.
  EXPECT_EQ(gromore->call_count("showInterstitialVideoAd"), 1);
  EXPECT_EQ(gromore->call_count("showBannerAd"), 2);
  // The pause panel covers the toggle; a game may still resume through the handler.
  page->pause_game(false);
  EXPECT_EQ(page->game->state(), State::STARTED);
  EXPECT_FALSE(page->_pause_overlay->is_visible());
}

TEST_F(GamePageTest, ABannerWhileTheGameRunsIsClosed) {
  open({});
  start();
  gromore->clear_calls();
  // The signal is emitted by hand, as if a banner requested earlier arrived only after play had
  // begun.
  ads->banner_shown.emit();
  EXPECT_EQ(gromore->call_count("closeBannerAd"), 1);
  page->allow_in_game_banner_ad = true;
  ads->banner_shown.emit();
  // Still 1: with the flag set, the second banner adds no close call and may stay.
  EXPECT_EQ(gromore->call_count("closeBannerAd"), 1);
}

TEST_F(GamePageTest, CancelOnThePausePanelRestartsIntoConfiguring) {
  open({});
  start();
  tap(page->_pause_toggle);
  tap(page->_pause_overlay->_cancel_button);
  // The restart passes through several states and overlay movements; 0.7 s gives them time to end
  // before anything is checked.
  seconds(0.7);
  EXPECT_EQ(page->game->state(), State::CONFIGURING);
  EXPECT_FALSE(tree().is_paused());
  EXPECT_FALSE(page->_pause_toggle->is_pressed());
  EXPECT_FALSE(page->_pause_overlay->is_visible());
  EXPECT_TRUE(page->_config_overlay->is_shown());
  // Being shown is not enough. The overlay must have come to rest at offset zero, or it would be
  // left partly off its place.
  EXPECT_FALSE(page->_config_overlay->is_moving());
  EXPECT_EQ(page->_config_overlay->get_offset(), engine::Vector2());
}

TEST_F(GamePageTest, APageWithoutConfigurationStartsItself) {
  open({.config = false});
  seconds(0.1);
  EXPECT_EQ(page->game->state(), State::STARTED);
  // The round has to end before the end-game panel and its restart button can be used.
  page->the_game->finish(3, 0);
  seconds(0.7);
  tap(page->_endgame_overlay->_restart_button);
  seconds(0.7);
  // Restart runs to configuring, which starts the next round at once.
  EXPECT_EQ(page->game->state(), State::STARTED);
  // One start came from opening the page and one from the restart, 1 + 1 = 2. A third would mean
  // that one of them started the game twice.
  EXPECT_EQ(page->the_game->starts, 2);
  EXPECT_FALSE(page->_endgame_overlay->is_visible());
}

TEST_F(GamePageTest, TheRewardIsPaidInWholeCoinsAndPullsAndDoubledOnceForAVideo) {
  // The capacity is far above both payments, so the full-wallet rule cannot interfere with the
  // amounts here.
  coins->capacity = 1000;
  open({});
  start();
  const int64_t coins_before = coins->count, pulls_before = pulls->count;
  // Fractions are cut off, not rounded: 12.7 pays 12 coins and 1.9 pays 1 pull, where rounding
  // would give 13 and 2.
  page->the_game->finish(12.7, 1.9);
  seconds(0.7);
  EndGameOverlay* end = page->_endgame_overlay;
  EXPECT_EQ(page->game->state(), State::STOPPED);
  EXPECT_TRUE(end->is_shown());
  EXPECT_EQ(coins->count, coins_before + 12);
  EXPECT_EQ(pulls->count, pulls_before + 1);
  // The burst has one particle for each coin really paid, so it uses the whole number too.
  EXPECT_EQ(end->_coin_particles->get_amount(), 12);
  ASSERT_TRUE(end->_double_reward_button->is_visible());

  // A refused video pays nothing and keeps the button, so the player can try again.
  video().verdict = false;
  tap(end->_double_reward_button);
  EXPECT_EQ(coins->count, coins_before + 12);
  EXPECT_TRUE(end->_double_reward_button->is_visible());

  video().verdict = true;
  tap(end->_double_reward_button);
  EXPECT_EQ(video().calls, 2);
  // The second payment repeats the whole amounts: 12 + 12 = 24 coins and 1 + 1 = 2 pulls. Doubling
  // before cutting would give 25 from 25.4 and 3 from 3.8.
  EXPECT_EQ(coins->count, coins_before + 24);
  EXPECT_EQ(pulls->count, pulls_before + 2);
  EXPECT_FALSE(end->_double_reward_button->is_visible());
  EXPECT_TRUE(end->is_reward_doubled());
}

TEST_F(GamePageTest, NoCoinsNoBurstAndNoDoubleOfferIntoAFullWallet) {
  struct Case {
    const char* name;
    int64_t capacity;
    int64_t count;
    int64_t paid;
    bool offer;
  };
  // A payment is refused only if the wallet is already full, and is not trimmed to fit: 5 + 12 =
  // 17 goes past a capacity of 10. The double offer needs room after that payment, so 17 of 10
  // hides it and 17 of 100 shows it.
  const Case cases[] = {
      {"full before", 10, 10, 0, false},
      {"full after the payment", 10, 5, 12, false},  // the wallet would refuse the second one
      {"room left", 100, 5, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    coins->capacity = c.capacity;
    coins->count = c.count;
    open({});
    start();
    const int64_t pulls_before = pulls->count;
    page->the_game->finish(12.7, 1.9);
    seconds(0.7);
    EXPECT_EQ(coins->count, c.count + c.paid);
    // The pull is paid in each case: a full coin wallet must not hold back the other reward.
    EXPECT_EQ(pulls->count, pulls_before + 1);
    EXPECT_EQ(page->_endgame_overlay->_double_reward_button->is_visible(), c.offer);
    leave();
  }
}

TEST_F(GamePageTest, ReviveWithUnlimitedTicketsSpendsNothingAndShowsTheCount) {
  tickets->available_ad_count = 0;  // unlimited for the day
  // Two tickets rather than none, so that spending one by mistake would show up as 1.
  tickets->count = 2;
  open({});
  start();
  page->the_game->finish(0, 0);
  seconds(0.7);
  tap(page->_endgame_overlay->_revive_button);
  seconds(0.7);
  EXPECT_EQ(tickets->count, 2);
  EXPECT_EQ(last_toast(), "Tickets left: 2");
  EXPECT_EQ(page->game->state(), State::STARTED);
  EXPECT_FALSE(page->_endgame_overlay->is_visible());
  EXPECT_TRUE(page->game->has_revived);

  // Revived once: no revive at the next end; after a restart it is back.
  page->the_game->finish(0, 0);
  seconds(0.7);
  EXPECT_FALSE(page->_endgame_overlay->_revive_button->is_visible());
  // The restart ends in CONFIGURING, so start() is needed again, unlike after a revive, which goes
  // straight on to STARTED.
  tap(page->_endgame_overlay->_restart_button);
  seconds(0.7);
  start();
  page->the_game->finish(0, 0);
  seconds(0.7);
  EXPECT_TRUE(page->_endgame_overlay->_revive_button->is_visible());
}

TEST_F(GamePageTest, ReviveWithoutATicketOffersAVideoThenRevivesOnTheNextPress) {
  tickets->count = 0;
  tickets->available_ad_count = 3;
  // A last video at time 0 lies far in the past, so no cooling down stands in the way of the
  // offer.
  tickets->last_ad = 0;
  ASSERT_NE(open({}), nullptr);
  start();
  page->the_game->finish(0, 0);
  seconds(0.7);
  tap(page->_endgame_overlay->_revive_button);
  OutOfTicketOverlay* offer = out_of_ticket();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(tree().is_paused());
  // The offer pauses the tree, but the game's own state stays STOPPED, before and after the video.
  EXPECT_EQ(page->game->state(), State::STOPPED);
  EXPECT_EQ(offer->_label->get_text(), "Watch a short video to get tickets x 1");

  // A skipped video leaves the offer open.
  video().verdict = false;
  tap(offer->_confirm_button);
  ASSERT_EQ(out_of_ticket(), offer);  // closed, it is freed: nothing more to tap
  video().verdict = true;
  tap(offer->_confirm_button);
  EXPECT_EQ(out_of_ticket(), nullptr);
  // The video earns a ticket and nothing more. The round is revived by the next press, which
  // spends it: 0, then 1, then 0 again.
  EXPECT_EQ(tickets->count, 1);
  EXPECT_EQ(last_toast(), "Tickets left: 1");
  EXPECT_FALSE(tree().is_paused());
  EXPECT_EQ(page->game->state(), State::STOPPED);

  tap(page->_endgame_overlay->_revive_button);
  seconds(0.7);
  EXPECT_EQ(tickets->count, 0);
  EXPECT_EQ(page->game->state(), State::STARTED);
}

TEST_F(GamePageTest, TheTicketOfferWithNoVideoToHaveOnlySaysSoAndKeepsThePause) {
  struct Case {
    const char* name;
    int64_t count, capacity, ads_left, last_ad;
  };
  // Each case blocks the video for one reason alone. "full" has 5 of 5 tickets with videos left
  // and no recent one; "cooling down" has room and videos left, but the last one was 60 seconds
  // ago.
  const Case cases[] = {
      {"full", 5, 5, 3, 0},
      {"cooling down", 0, 5, 3, int64_t(kNoon) - 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({});
    tickets->count = c.count;
    tickets->capacity = c.capacity;
    tickets->available_ad_count = c.ads_left;
    tickets->last_ad = c.last_ad;
    // The tree is paused before the overlay enters, so the overlay must not lift a pause that it
    // did not set.
    tree().set_paused(true);
    page->add_child(std::make_unique<OutOfTicketOverlay>());
    frames(2);
    EXPECT_EQ(out_of_ticket(), nullptr);
    EXPECT_EQ(last_toast(), "Not enough tickets");
    EXPECT_TRUE(tree().is_paused());  // paused before, paused after
    tree().set_paused(false);
    leave();
  }
}

TEST_F(GamePageTest, LeavingALandscapeGameRestoresPortraitAndTheScale) {
  struct Case {
    bool zoom;
    double in_game, after;
  };
  // The two factors multiply: landscape gives 1.25 and zoom 1.2, so 1.5 in the game. Leaving takes
  // away the landscape factor alone, which leaves 1.2 and not 1.0 for a player with zoom on.
  for (const Case& c : {Case{false, 1.25, 1.0}, Case{true, 1.25 * 1.2, 1.2}}) {
    SCOPED_TRACE(c.zoom);
    settings->get_setting("accessibility", "zoom")->set_value(c.zoom);
    open({.landscape = true});
    EXPECT_FALSE(engine::os().is_portrait());
    EXPECT_TRUE(engine::Viewport::of(&tree())->is_landscape());
    EXPECT_NEAR(engine::os().get_content_scale(), c.in_game, 1e-6);
    leave();
    EXPECT_TRUE(engine::os().is_portrait());
    EXPECT_FALSE(engine::Viewport::of(&tree())->is_landscape());
    EXPECT_NEAR(engine::os().get_content_scale(), c.after, 1e-6);
  }
}

TEST_F(GamePageTest, TheEnterAndExitEventsNameTheGameAndTheRoundedVisit) {
  open({});
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].first, "game_page_entered");
  EXPECT_EQ(events()[0].second.get("game").as_string(), "g_page_test");
  // 64.6 seconds are reported as 65; cutting the fraction off would give 64.
  engine::os().clock().advance(64.6);
  leave();
  ASSERT_EQ(events().size(), 2u);
  EXPECT_EQ(events()[1].first, "game_page_exited");
  EXPECT_EQ(events()[1].second.get("game").as_string(), "g_page_test");
  EXPECT_EQ(events()[1].second.get("time_sec").as_int(), 65);
}

TEST_F(GamePageTest, APageWithoutItsGameOrDescriptionOnlySaysSo) {
  engine::LogCapture log;
  // Replaces the factory for this path, so that open() builds a page whose description is null
  // before it enters the tree.
  SceneRegistry::register_scene(TestGamePage::PATH, [] {
    auto p = std::make_unique<TestGamePage>();
    p->game_info = nullptr;
    return std::unique_ptr<engine::Node>(std::move(p));
  });
  open({});
  leave();
  int count = 0;
  for (const std::string& line : log.lines())
    if (line.find("GamePage is not set up.") != std::string::npos) ++count;
  EXPECT_EQ(count, 3);  // entering, ready, leaving
  // A page that is not set up has no game to name, so neither the entered nor the exited event may
  // be sent.
  EXPECT_TRUE(events().empty());
  // The registry outlives this test. Without putting the normal factory back, later tests would
  // open the page without its description.
  SceneRegistry::register_class<TestGamePage>();
}

}  // namespace
}  // namespace app::game_page_test

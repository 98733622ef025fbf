/*
 * Brings a reflex game's page up inside a running app and gives tests the moves of a round. SetUp
 * opens the page of P and fills page, game, config and end, which the other helpers then use
 * without checking. A round goes from start() to STARTED and later to STOPPED; from there revive()
 * leads back to STARTED, while restart() leads to CONFIGURING, where start() can be called again.
 * The helpers press the real overlay buttons and run frames until the state arrives.
 */
#pragma once
// A reflex game's page open in the whole app headless, with its info panel closed: start in a
// mode, wait for a state, read the record file, the end panel's buttons.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/reflex/reflex_game_page.h"
#include "client/pages/home/reflex/reflex_overlays.h"
#include "engine/i18n/translation_server.h"
#include "engine/io/file_writer.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"
#include "support/save_game_fixture.h"

namespace app {

template <typename P>
class ReflexPageFixture : public testsupport::AppTest {
 protected:
  using State = Game::State;

  void SetUp() override {
    AppTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the page would be opened in an app that never came up.
    if (HasFatalFailure()) return;
    if (TicketManager* tickets = TicketManager::instance()) {
      tickets->count = 5;
      tickets->available_ad_count = 5;  // limited, so a revive spends one
    }
    engine::TranslationServer::get().set_locale(locale);
    page = dynamic_cast<P*>(Page::open_first_page(tree(), std::string("/home/") + P::GAME_NAME));
    ASSERT_NE(page, nullptr);
    game = dynamic_cast<ReflexGame*>(page->game);
    config = dynamic_cast<ReflexConfigOverlay*>(page->_config_overlay);
    end = dynamic_cast<ScoreEndGameOverlay*>(page->_endgame_overlay);
    ASSERT_TRUE(game && config && end);
    frames(3);
    page->_info_overlay->hide();
    seconds(0.5);
  }
  void TearDown() override {
    AppTest::TearDown();
    engine::TranslationServer::get().set_locale("en");
  }
  // Runs no frame if the game is already in s, otherwise at most limit frames. The state is
  // compared again after the loop because the loop also ends when the limit is used up.
  bool wait_for(State s, int limit = 4000) {
    for (int i = 0; i < limit && game->state() != s; ++i) frames(1);
    return game->state() == s;
  }
  void start(bool endless = false) {
    config->_endless_toggle->set_pressed(endless);
    config->_start_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void revive() {
    ASSERT_TRUE(wait_for(State::STOPPED));
    seconds(1.0);
    ASSERT_TRUE(end->_revive_button->is_visible());
    end->_revive_button->press();
    ASSERT_TRUE(wait_for(State::STARTED));
  }
  void restart() {
    ASSERT_TRUE(wait_for(State::STOPPED));
    seconds(1.0);
    end->_restart_button->press();
    ASSERT_TRUE(wait_for(State::CONFIGURING));
    seconds(1.0);
  }
  std::string record_text() {
    engine::flush_file_writes();
    return testsupport::read_file(dir.file(std::string("records/") + P::GAME_NAME + ".json"));
  }

  std::string locale = "en";
  P* page = nullptr;
  ReflexGame* game = nullptr;
  ReflexConfigOverlay* config = nullptr;
  ScoreEndGameOverlay* end = nullptr;
};

}  // namespace app

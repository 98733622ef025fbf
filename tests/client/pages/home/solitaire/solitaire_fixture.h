#pragma once
// The test board's page inside the whole app headless, opened as the first page, with a few
// tickets in the wallet.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/pages/home/solitaire/solitaire_page_fixture.h"
#include "client/pages/home/solitaire/test_board.h"
#include "client/pages/templates/page.h"
#include "engine/io/file_writer.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/save_game_manager.h"
#include "support/app_test.h"

namespace app::solitaire_test {

using solitaire_page_test::State;

class SolitaireTest : public solitaire_page_test::SolitairePageTest<TestSolitairePage> {
 protected:
  void SetUp() override {
    SolitairePageTest::SetUp();
    if (HasFatalFailure()) return;
    register_test_page();
    tickets = TicketManager::instance();
  }
  TestSolitairePage* open() { return open_page(TestSolitairePage::PAGE); }
  void leave() {
    if (page) root()->remove_child(page);
    frames(2);
    page = nullptr;
  }
  TestBoard* board() const { return page->board(); }
  // The disk, once the queued saves have landed.
  std::string save_path() const {
    engine::flush_file_writes();
    return dir.file("saves/g_solitaire_test.sav");
  }
  bool has_save() const { return std::filesystem::exists(save_path()); }
  // Down on the card, a few moves, up at `to` (the card's centre lands there).
  void drag(Card* c, engine::Vector2 to, double time = 0.3) {
    const double due = input().drag(centre(c), to, time);
    seconds(due + 0.1);
  }

  // Ends the running game with this board score, as a win or a loss.
  void end_game(int64_t board_score, bool won) {
    ASSERT_EQ(page->game->state(), State::STARTED);
    board()->set_score(board_score);
    if (won)
      board()->completed.emit(board_score);
    else
      board()->give_up();
    seconds(1.0);
    ASSERT_EQ(page->game->state(), State::STOPPED);
  }

  TicketManager* tickets = nullptr;
};

}  // namespace app::solitaire_test

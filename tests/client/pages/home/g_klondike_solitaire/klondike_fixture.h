#pragma once
// The Klondike page inside the whole app headless, opened as the first page and started, with a
// few tickets; positions are set up by loading a snapshot into the board.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_klondike_solitaire/g_klondike_solitaire_page.h"
#include "client/pages/templates/page.h"
#include "engine/io/file_writer.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"

namespace app::klondike_test {

using State = Game::State;

// Card values: spades 1-13, hearts 14-26, clubs 27-39, diamonds 40-52.
constexpr int S(int rank) {
  return rank;
}
constexpr int H(int rank) {
  return 13 + rank;
}
constexpr int C(int rank) {
  return 26 + rank;
}
constexpr int D(int rank) {
  return 39 + rank;
}

class KlondikeTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    TicketManager* tickets = TicketManager::instance();
    ASSERT_NE(tickets, nullptr);
    tickets->capacity = 100;
    tickets->count = 10;
  }
  GKlondikeSolitairePage* open() {
    page = dynamic_cast<GKlondikeSolitairePage*>(
        Page::open_first_page(tree(), "/home/g_klondike_solitaire"));
    frames(2);
    if (page && page->_info_overlay && page->_info_overlay->is_visible())
      page->_info_overlay->hide();
    frames(1);
    return page;
  }
  void start() {
    tap(page->_solitaire_config->_start_button);
    seconds(0.7);
  }
  KSBoard* board() const { return page->board(); }
  // A position: the columns, foundation ranks, stock and waste (values as saved).
  void set_up(std::array<std::vector<int>, 7> decks, std::array<int, 4> piles = {},
              std::vector<int> stock = {}, std::vector<int> waste = {}, int difficulty = 1) {
    auto s = engine::make_ref<KSSnapshot>();
    s->header.difficulty = difficulty;
    s->header.score = 500;
    s->decks = std::move(decks);
    s->piles = piles;
    s->stock_main = std::move(stock);
    s->stock_side = std::move(waste);
    ASSERT_TRUE(board()->load(s));
    seconds(0.5);
  }
  engine::Vector2 centre(Card* c) const { return c->get_global_rect().get_center(); }

  GKlondikeSolitairePage* page = nullptr;
};

}  // namespace app::klondike_test

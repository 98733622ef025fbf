#pragma once
// The FreeCell page inside the whole app headless, opened as the first page and started, with a
// few tickets; positions are set up by loading a snapshot into the board.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_free_cell_solitaire/g_free_cell_solitaire_page.h"
#include "client/pages/templates/page.h"
#include "engine/io/file_writer.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"

namespace app::free_cell_test {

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

class FreeCellTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    TicketManager* tickets = TicketManager::instance();
    ASSERT_NE(tickets, nullptr);
    tickets->capacity = 100;
    tickets->count = 10;
  }
  GFreeCellSolitairePage* open() {
    page = dynamic_cast<GFreeCellSolitairePage*>(
        Page::open_first_page(tree(), "/home/g_free_cell_solitaire"));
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
  FCSBoard* board() const { return page->board(); }
  // A position: the columns, foundation ranks and free-cell values (as saved).
  void set_up(std::array<std::vector<int>, 8> decks, std::array<int, 4> piles = {},
              std::array<int, 4> cells = {}, int difficulty = 1) {
    auto s = engine::make_ref<FCSSnapshot>();
    s->header.difficulty = difficulty;
    s->header.score = 500;
    s->decks = std::move(decks);
    s->piles = piles;
    s->cells = cells;
    ASSERT_TRUE(board()->load(s));
    seconds(0.5);
  }
  engine::Vector2 centre(Card* c) const { return c->get_global_rect().get_center(); }

  GFreeCellSolitairePage* page = nullptr;
};

}  // namespace app::free_cell_test

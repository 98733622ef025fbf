#pragma once
// A solitaire's page inside the whole app headless, opened as the first page with a few tickets
// in the wallet and started on request; the card values its saved games use.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/templates/page.h"
#include "engine/io/file_writer.h"
#include "game/card/card.h"
#include "game/game.h"
#include "global/services/acquirables/ticket_manager.h"
#include "support/app_test.h"

namespace app::solitaire_page_test {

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

template <typename PageT>
class SolitairePageTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    TicketManager* tickets = TicketManager::instance();
    ASSERT_NE(tickets, nullptr);
    tickets->capacity = 100;
    tickets->count = 10;
  }
  // Opens the page at `path` with its rules overlay closed.
  PageT* open_page(const std::string& path) {
    page = dynamic_cast<PageT*>(Page::open_first_page(tree(), path));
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
  engine::Vector2 centre(Card* c) const { return c->get_global_rect().get_center(); }

  PageT* page = nullptr;
};

}  // namespace app::solitaire_page_test

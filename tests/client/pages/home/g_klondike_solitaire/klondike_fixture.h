#pragma once
// The Klondike page inside the whole app headless, opened as the first page and started, with a
// few tickets; positions are set up by loading a snapshot into the board.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_klondike_solitaire/g_klondike_solitaire_page.h"
#include "client/pages/home/solitaire/solitaire_page_fixture.h"

namespace app::klondike_test {

using namespace solitaire_page_test;

class KlondikeTest : public solitaire_page_test::SolitairePageTest<GKlondikeSolitairePage> {
 protected:
  GKlondikeSolitairePage* open() { return open_page("/home/g_klondike_solitaire"); }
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
};

}  // namespace app::klondike_test

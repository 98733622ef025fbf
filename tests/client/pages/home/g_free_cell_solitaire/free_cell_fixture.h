#pragma once
// The FreeCell page inside the whole app headless, opened as the first page and started, with a
// few tickets; positions are set up by loading a snapshot into the board.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_free_cell_solitaire/g_free_cell_solitaire_page.h"
#include "client/pages/home/solitaire/solitaire_page_fixture.h"

namespace app::free_cell_test {

using namespace solitaire_page_test;

class FreeCellTest : public solitaire_page_test::SolitairePageTest<GFreeCellSolitairePage> {
 protected:
  GFreeCellSolitairePage* open() { return open_page("/home/g_free_cell_solitaire"); }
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
};

}  // namespace app::free_cell_test

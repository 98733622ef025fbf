#pragma once
// The Spider page inside the whole app headless, opened as the first page and started, with a
// few tickets; positions are set up by loading a snapshot into the board.
#include <gtest/gtest.h>

#include <string>

#include "client/pages/home/g_spider_solitaire/g_spider_solitaire_page.h"
#include "client/pages/home/solitaire/solitaire_page_fixture.h"

namespace app::spider_test {

using namespace solitaire_page_test;

using Decks = std::array<std::vector<int>, 10>;

// Ten columns whose face-up kings take nothing of each other.
inline Decks stuck_decks() {
  Decks d;
  for (auto& c : d) c = {-D(2), S(13)};
  return d;
}

class SpiderTest : public solitaire_page_test::SolitairePageTest<GSpiderSolitairePage> {
 protected:
  GSpiderSolitairePage* open() { return open_page("/home/g_spider_solitaire"); }
  SSBoard* board() const { return page->board(); }
  void set_up(Decks decks, std::vector<int> stock = {}, std::vector<int> piles = {},
              int difficulty = 2) {
    auto s = engine::make_ref<SSSnapshot>();
    s->header.difficulty = difficulty;
    s->header.score = 500;
    s->decks = std::move(decks);
    s->stock = std::move(stock);
    s->pile_suits = std::move(piles);
    ASSERT_TRUE(board()->load(s));
    seconds(0.5);
  }
  Card* card(int column, int index) const {
    const std::vector<Card*> cards = board()->deck(column)->get_cards();
    return index < 0 ? cards[cards.size() - size_t(-index)] : cards[size_t(index)];
  }
  // A drag through the dragger onto the target column's top card (or its placeholder).
  // The card is pressed on its uncovered strip at the top.
  void drag(Card* c, int to) {
    const engine::Rect2 r = c->get_global_rect();
    const engine::Vector2 at = r.position + engine::Vector2(r.size.x / 2, 10);
    const engine::Vector2 target =
        board()->deck(to)->get_drop_rect(false).position + engine::Vector2(r.size.x / 2, 10);
    const double due = input().drag(at, target, 0.3);
    seconds(due + 0.6);
  }
  std::vector<int> values(int column) const { return board()->deck(column)->get_card_values(); }
};

}  // namespace app::spider_test

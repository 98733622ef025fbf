#include "game/g_free_cell_solitaire/fcs_deck.h"

#include "game/g_free_cell_solitaire/fcs_board.h"
#include "game/g_free_cell_solitaire/fcs_rules.h"

namespace app {

FCSDeck::FCSDeck(std::string name) : SolitaireDeck(std::move(name)) {
  separation = SEPARATION;
  pair_rule = freecell::pair;
}

std::vector<Card*> FCSDeck::get_draggable_cards(Card* card) const {
  const std::vector<Card*> cards = get_cards();
  std::vector<card::CardId> ids;
  ids.reserve(cards.size());
  int index = -1;
  for (size_t i = 0; i < cards.size(); ++i) {
    ids.push_back(card::from_value(cards[i]->value()));
    if (cards[i] == card) index = int(i);
  }
  const int n = freecell::draggable_count(ids, index);
  if (n == 0) return {};
  return {cards.begin() + index, cards.begin() + index + n};
}

bool FCSDeck::can_accept_cards(const std::vector<Card*>& cards) const {
  return board && board->column_accepts(this, cards);
}

}  // namespace app

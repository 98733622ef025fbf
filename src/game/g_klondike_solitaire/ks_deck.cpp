/*
 * Bridges the column's card nodes and the Klondike rules: cards become plain ids, and ks_rules
 * decides what may be lifted or dropped.
 */
#include "game/g_klondike_solitaire/ks_deck.h"

#include "game/g_klondike_solitaire/ks_rules.h"

namespace app {

KSDeck::KSDeck(std::string name) : SolitaireDeck(std::move(name)) {
  pair_rule = klondike::pair;
}

std::vector<Card*> KSDeck::get_draggable_cards(Card* card) const {
  return _run_from(card, klondike::draggable_count);
}

bool KSDeck::can_accept_cards(const std::vector<Card*>& cards) const {
  if (cards.empty() || !cards.front()) return false;
  const Card* top = tail();
  const card::CardId first = card::from_value(cards.front()->value());
  // Null stands for "no top card" here; a real top goes in by address.
  if (!top) return klondike::column_accepts(nullptr, first);
  const card::CardId t = card::from_value(top->value());
  return klondike::column_accepts(&t, first);
}

}  // namespace app

/*
 * Adapts the column holder to the Spider rules by turning its cards into ids and the resulting
 * counts back into cards. The lifting, accepting and completed-run checks all go through ids_of or
 * card::from_value, so the rules themselves never handle nodes.
 */
#include "game/g_spider_solitaire/ss_deck.h"

#include <algorithm>

#include "game/g_spider_solitaire/ss_rules.h"

namespace app {

std::vector<card::CardId> SSDeck::ids_of(const std::vector<Card*>& cards) {
  std::vector<card::CardId> ids;
  ids.reserve(cards.size());
  for (const Card* c : cards) ids.push_back(card::from_value(c->value()));
  return ids;
}

SSDeck::SSDeck(std::string name) : SolitaireDeck(std::move(name)) {
  pair_rule = spider::pair;
  keep_face_down = true;
  separation = 24;
}

std::vector<Card*> SSDeck::get_draggable_cards(Card* card) const {
  const std::vector<Card*> cards = get_cards();
  const auto at = std::find(cards.begin(), cards.end(), card);
  if (at == cards.end()) return {};
  const int n = spider::draggable_count(ids_of(cards), int(at - cards.begin()));
  if (n == 0) return {};
  // A nonzero count reaches the end of the column, so a lift takes the pressed card and all above
  // it.
  return {at, at + n};
}

bool SSDeck::can_accept_cards(const std::vector<Card*>& cards) const {
  if (cards.empty() || !cards.front()) return false;
  // Only the first card is compared with the top; the order within the run is not checked here.
  const card::CardId first = card::from_value(cards.front()->value());
  const Card* top = tail();
  if (!top) return spider::column_accepts(nullptr, first);
  const card::CardId t = card::from_value(top->value());
  return spider::column_accepts(&t, first);
}

bool SSDeck::accept_cards(const std::vector<Card*>& cards) {
  if (!SolitaireDeck::accept_cards(cards)) return false;
  cards_accepted.emit(this);
  return true;
}

std::vector<Card*> SSDeck::get_completed_cards() const {
  const std::vector<Card*> cards = get_cards();
  if (!spider::has_completed_run(ids_of(cards))) return {};
  // Reading from the back gives the ace first and the king last.
  return {cards.rbegin(), cards.rbegin() + spider::RUN_LENGTH};
}

}  // namespace app

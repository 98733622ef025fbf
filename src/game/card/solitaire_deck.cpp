/*
 * Lays the column out as a downward fan and answers a drag's geometry questions from where the
 * cards are now. Card order is shared by all of it: index 0 is the bottom card and the last index
 * the top. The rules know only card ids, so sort_cards and _run_from first build a list of ids,
 * index for index with the cards.
 */
#include "game/card/solitaire_deck.h"

#include "engine/render/canvas.h"

namespace app {

SolitaireDeck::SolitaireDeck(std::string name) : CardHolder(std::move(name)) {
  _outline = std::make_shared<engine::StyleBoxFlat>();
  _outline->set_draw_center(false);
  _outline->set_corner_radius_all(8);
  _outline->set_border_width_all(3);
  _outline->set_border_color({1, 1, 1, 0.18f});
}

void SolitaireDeck::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(*_outline, engine::Rect2({}, placeholder_size));
}

engine::Rect2 SolitaireDeck::placeholder_rect() const {
  return {get_global_position(), placeholder_size};
}

void SolitaireDeck::sort_cards() {
  const std::vector<Card*> cards = get_cards();
  std::vector<card::CardId> ids;
  ids.reserve(cards.size());
  for (Card* c : cards) ids.push_back(card::from_value(c->value()));
  const int run = solitaire::enabled_run_length(ids, pair_rule);
  // With 7 cards and a run of 3 this is 4: cards 0 to 3 are disabled, 4 to 6 can be pressed.
  const int first_enabled = int(cards.size()) - run;
  for (size_t i = 0; i < cards.size(); ++i) {
    Card* c = cards[i];
    c->set_position({0, float(i) * separation});
    c->set_scale({card_scale, card_scale});
    c->set_z_index(0);
    // Only the disabled state is left alone; position, scale and z-index were already reset.
    if (keep_face_down && !c->is_face_up) continue;
    c->set_disabled(int(i) < first_enabled);
  }
}

engine::Vector2 SolitaireDeck::get_next_tail_position() const {
  Card* top = tail();
  if (!top) return get_global_position();
  return top->get_global_position() + engine::Vector2(0, separation);
}

engine::Rect2 SolitaireDeck::get_drop_rect(bool source) const {
  const std::vector<Card*> cards = get_cards();
  if (cards.empty()) return placeholder_rect();
  if (!source) return cards.back()->get_global_rect();
  if (cards.size() < 2) return placeholder_rect();
  return cards[cards.size() - 2]->get_global_rect();
}

std::vector<Card*> SolitaireDeck::_run_from(Card* card, RunCount count) const {
  const std::vector<Card*> cards = get_cards();
  std::vector<card::CardId> ids;
  ids.reserve(cards.size());
  int index = -1;
  for (size_t i = 0; i < cards.size(); ++i) {
    ids.push_back(card::from_value(cards[i]->value()));
    if (cards[i] == card) index = int(i);
  }
  // `index` is still -1 when the card is not in this column, so `count` must return 0 for it, and
  // never more than the cards from `index` up.
  const int n = count(ids, index);
  if (n == 0) return {};
  return {cards.begin() + index, cards.begin() + index + n};
}

}  // namespace app

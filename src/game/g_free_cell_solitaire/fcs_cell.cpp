/*
 * Keeps one card, judging an offer by its own emptiness and by the card's current parent.
 * Accepting reparents the card and then resets its layout through sort_cards.
 */
#include "game/g_free_cell_solitaire/fcs_cell.h"

#include "game/g_free_cell_solitaire/fcs_deck.h"
#include "global/services/palettes/palette.h"

namespace app {

FCSCell::FCSCell(std::string name) : CardHolder(std::move(name)) {
  _style = std::make_shared<engine::StyleBoxFlat>();
  _style->set_corner_radius_all(8);
  _style->set_bg_color({1, 1, 1, 0.08f});
  _style->set_border_width_all(3);
  _style->set_border_color({1, 1, 1, 0.35f});
  _background = add_new_child<engine::Panel>("Background");
  _background->add_theme_stylebox_override("panel", _style);
  _background->set_mouse_filter(kMouseFilterIgnore);
  _background->set_size(Card::DEFAULT_SIZE * card_scale);
}

void FCSCell::_ready() {
  CardHolder::_ready();
  // Sized again because the board sets card_scale after the constructor has used the default.
  _background->set_size(Card::DEFAULT_SIZE * card_scale);
}

std::vector<Card*> FCSCell::get_draggable_cards(Card* card) const {
  if (!card || card != tail()) return {};
  return {card};
}

// The parent tells where the card comes from, so this must be asked before the card is moved to a
// new holder.
bool FCSCell::can_accept_cards(const std::vector<Card*>& cards) const {
  return is_empty() && cards.size() == 1 && cards[0] &&
         dynamic_cast<const FCSDeck*>(cards[0]->get_parent()) != nullptr;
}

bool FCSCell::accept_cards(const std::vector<Card*>& cards) {
  if (!can_accept_cards(cards)) return false;
  take_card(cards[0]);
  sort_cards();
  return true;
}

void FCSCell::return_cards(const std::vector<Card*>& cards) {
  if (is_empty()) CardHolder::return_cards(cards);
}

// Position, scale, z-index and disabled flag are all reset, so nothing from the previous holder
// lingers.
void FCSCell::sort_cards() {
  for (Card* c : get_cards()) {
    c->set_position({});
    c->set_scale({card_scale, card_scale});
    c->set_z_index(0);
    c->set_disabled(false);
  }
}

void FCSCell::apply_palette(const engine::Ref<Palette>& palette) {
  if (palette) _background->set_self_modulate(palette->text_color);
}

}  // namespace app

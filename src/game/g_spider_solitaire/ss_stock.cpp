/*
 * Keeps a pile of cards in a holder under one button, whose press is passed on through this
 * class's own signal. Cards are placed as soon as sort_cards runs, while the button waits for a
 * deferred call, so a burst of changes costs one resize; _button_queued links the two steps.
 * add_card itself does no layout and leaves that to sort_cards.
 */
#include "game/g_spider_solitaire/ss_stock.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/g_spider_solitaire/ss_rules.h"
#include "global/gui/gui_style.h"

namespace app {

SSStock::SSStock() : Control("Stock") {
  set_mouse_filter(kMouseFilterIgnore);
  _cards = add_new_child<CardHolder>("Cards");
  _button = add_new_child<engine::Button>("StockButton");
  _button->set_flat(true);
  _button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _button->set_visible(false);
  _button->pressed.connect(this, [this] { pressed.emit(); });
}

void SSStock::reset() {
  _cards->clear_cards();
  sort_cards();
}

void SSStock::add_card(Card* card) {
  if (card) _cards->take_card(card);
}

void SSStock::sort_cards() {
  const std::vector<Card*> cards = _cards->get_cards();
  for (size_t i = 0; i < cards.size(); ++i) {
    Card* c = cards[i];
    // The division is done in whole numbers before the cast: card 23 is in group 2 and sits at y =
    // 24.
    c->set_position({0, float(i / size_t(spider::DEAL_AMOUNT)) * separation});
    c->set_scale({card_scale, card_scale});
    c->set_z_index(0);
    c->set_disabled(true);
  }
  if (_button_queued) return;
  engine::SceneTree* tree = get_tree();
  if (!tree) {
    update_button();
    return;
  }
  _button_queued = true;
  tree->call_deferred([this] { update_button(); }, this);
}

void SSStock::update_button() {
  // Cleared first, so a direct call also lets the next sort_cards queue a fresh update.
  _button_queued = false;
  const float height = spider::stock_button_height(get_card_count());
  _button->set_visible(height > 0);
  if (height > 0) _button->set_size({Card::DEFAULT_SIZE.x * card_scale, height});
}

std::vector<Card*> SSStock::get_tail_cards(int count) const {
  std::vector<Card*> cards = _cards->get_cards();
  if (count < 0 || size_t(count) > cards.size()) return {};
  // The holder lists the bottom card first, so a, b, c with count 2 gives c, b.
  std::reverse(cards.begin(), cards.end());
  cards.resize(size_t(count));
  return cards;
}

engine::Vector2 SSStock::get_next_card_position() const {
  const Card* top = _cards->tail();
  if (!top) return get_global_position();
  return top->get_global_position() + engine::Vector2(0, separation);
}

}  // namespace app

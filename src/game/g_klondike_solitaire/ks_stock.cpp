/*
 * Lays out the stock and the waste as one unit. A sort asked of either holder ends in
 * KSStock::sort_cards, which gathers the cards of both, turns them to the side their holder calls
 * for and sends them to the spot given by get_card_target_position. Both holders share one tween,
 * so a new layout replaces the one still running. The button's press is just passed on as a
 * signal.
 */
#include "game/g_klondike_solitaire/ks_stock.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/util/easing.h"
#include "game/card/solitaire_board.h"
#include "global/gui/gui_style.h"

namespace app {

KSStockHolder::KSStockHolder(std::string name, KSStock* stock, int index)
    : CardHolder(std::move(name)), _stock(stock), _index(index) {}

std::vector<Card*> KSStockHolder::get_draggable_cards(Card* card) const {
  if (_index != 1 || !card || card != tail()) return {};
  return {card};
}

void KSStockHolder::sort_cards() {
  if (_stock) _stock->sort_cards();
}

KSStock::KSStock() : Control("Stock") {
  set_mouse_filter(kMouseFilterIgnore);
  _stock = add_new_child<KSStockHolder>("Main", this, 0);
  _button = add_new_child<engine::Button>("StockButton");
  _button->set_flat(true);
  _button->set_size(Card::DEFAULT_SIZE * card_scale);
  _button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _button->pressed.connect(this, [this] { pressed.emit(); });
  _waste = add_new_child<KSStockHolder>("Waste", this, 1);
  _waste->set_position({WASTE_X, 0});
  _outline = std::make_shared<engine::StyleBoxFlat>();
  _outline->set_draw_center(false);
  _outline->set_corner_radius_all(8);
  _outline->set_border_width_all(3);
  _outline->set_border_color({1, 1, 1, 0.18f});
}

void KSStock::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(*_outline, engine::Rect2({}, Card::DEFAULT_SIZE * card_scale));
}

// Gives null for an index other than 0 or 1, so callers check the result before using it.
KSStockHolder* KSStock::holder(int index) const {
  if (index == 0) return _stock;
  if (index == 1) return _waste;
  engine::log_error("Invalid holder index: %d", index);
  return nullptr;
}

void KSStock::accept_card(Card* card, int index) {
  KSStockHolder* h = holder(index);
  if (!h || !card) return;
  h->take_card(card);
  card->set_disabled(false);
}

std::vector<Card*> KSStock::get_tails(int index, int count) const {
  KSStockHolder* h = holder(index);
  if (!h) return {};
  std::vector<Card*> cards = h->get_cards();
  // Holders list their cards bottom first. Reversing before the cut keeps the top ones: 3 from a
  // waste of 5 gives indexes 4, 3, 2.
  std::reverse(cards.begin(), cards.end());
  if (count >= 0 && size_t(count) < cards.size()) cards.resize(size_t(count));
  return cards;
}

engine::Vector2 KSStock::get_card_target_position(Card* card) const {
  if (!card || card->get_parent() != _waste) return _stock->get_global_position();
  const std::vector<Card*> cards = _waste->get_cards();
  const int n = int(cards.size());
  const int k = int(std::find(cards.begin(), cards.end(), card) - cards.begin());
  // With 5 waste cards the offsets are 0, 0, 0, 1, 2, so the last lies 96 to the right. With 2
  // cards they are 0 and 1.
  const int offset = n > SIDE_VISIBLE_COUNT ? std::max(k - (n - SIDE_VISIBLE_COUNT), 0) : k;
  return _waste->get_global_position() + engine::Vector2(float(offset) * SEPARATION_X, 0);
}

void KSStock::sort_cards(bool animated) {
  // A tween left running would go on pulling the cards towards their old places. Clearing the
  // pointer matters as well, because the loop below takes a null tween to mean "place at once".
  if (_tween) _tween->kill();
  _tween = nullptr;
  std::vector<std::pair<Card*, bool>> cards;  // with the side it should show
  for (Card* c : _stock->get_cards()) cards.emplace_back(c, false);
  for (Card* c : _waste->get_cards()) cards.emplace_back(c, true);
  if (animated && !cards.empty()) {
    _tween = create_tween();
    _tween->set_parallel(true);
  }
  for (auto [c, up] : cards) {
    c->set_scale({card_scale, card_scale});
    c->set_z_index(0);
    c->set_disabled(false);
    const engine::Vector2 target = get_card_target_position(c);
    // Cards already on the right side are left alone, so sorting again does not turn them back.
    // The animated flip is detached and runs beside the slide.
    if (c->is_face_up != up) {
      if (animated)
        c->flip_async().detach();
      else
        c->flip();
    }
    if (!_tween) {
      c->set_global_position(target);
      continue;
    }
    slide_card(*_tween, c, target, tween_duration);
  }
}

}  // namespace app

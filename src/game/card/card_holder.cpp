/*
 * Keeps the cards of one table place as child nodes, so the child order is the stacking order and
 * there is no second list to keep in step. Cards come in through take_card or add_card, and both
 * wire the card's press signals to the holder's own. Accepting or returning a run takes its cards
 * one by one and then asks for a single layout through the virtual sort_cards. Cards queued for
 * deletion are passed over when cards are listed or counted.
 */
#include "game/card/card_holder.h"

#include "engine/core/scene_tree.h"

namespace app {

CardHolder::CardHolder(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterIgnore);
}

std::vector<Card*> CardHolder::get_cards() const {
  std::vector<Card*> out;
  out.reserve(children().size());
  for (const auto& child : children())
    if (auto* c = dynamic_cast<Card*>(child.get()); c && !c->is_queued_for_deletion())
      out.push_back(c);
  return out;
}

Card* CardHolder::head() const {
  for (const auto& child : children())
    if (auto* c = dynamic_cast<Card*>(child.get()); c && !c->is_queued_for_deletion()) return c;
  return nullptr;
}

Card* CardHolder::tail() const {
  for (auto it = children().rbegin(); it != children().rend(); ++it)
    if (auto* c = dynamic_cast<Card*>(it->get()); c && !c->is_queued_for_deletion()) return c;
  return nullptr;
}

int CardHolder::get_card_count() const {
  int n = 0;
  for (const auto& child : children())
    if (auto* c = dynamic_cast<Card*>(child.get()); c && !c->is_queued_for_deletion()) ++n;
  return n;
}

std::vector<int> CardHolder::get_card_values() const {
  std::vector<int> out;
  for (Card* c : get_cards()) out.push_back(c->value());
  return out;
}

bool CardHolder::has_card(const Card* card) const {
  return card && card->get_parent() == this;
}

void CardHolder::take_card(Card* card) {
  if (!card) return;
  // Read before the card leaves its parent and set again once it is a child here, so the change of
  // parent does not make it jump on screen.
  const engine::Vector2 at = card->get_global_position();
  if (engine::Node* parent = card->get_parent()) {
    if (parent == this) {
      move_child(card, get_child_count() - 1);
      return;
    }
    std::unique_ptr<engine::Node> owned = parent->remove_child(card);
    // Ownership comes back as a Node, is let go here and is taken up again as a Card by add_child
    // below.
    owned.release();
  }
  add_child(std::unique_ptr<Card>(card));
  card->set_global_position(at);
  _wire(card);
}

Card* CardHolder::add_card(std::unique_ptr<Card> card) {
  Card* raw = card.get();
  if (!raw) return nullptr;
  add_child(std::move(card));
  _wire(raw);
  return raw;
}

void CardHolder::_wire(Card* card) {
  // Once per card and holder: a card that comes back stays wired, and it tells only the
  // holder it lies in.
  // One pass (each look at a handle locks it): forget freed cards and find this one.
  bool wired = false;
  std::erase_if(_wired, [&](const engine::Weak<Card>& w) {
    const Card* c = w.get();
    wired = wired || c == card;
    return c == nullptr;
  });
  if (wired) return;
  _wired.emplace_back(card);
  card->mouse_down.connect(this, [this, card] {
    if (card->get_parent() == this) card_pressed.emit(card);
  });
  card->mouse_up.connect(this, [this, card] {
    if (card->get_parent() == this) card_released.emit(card);
  });
}

void CardHolder::clear_cards() {
  // Queued cards stop counting at once, so is_empty is already true after this call.
  for (Card* c : get_cards()) c->queue_free();
}

// Lifts the card with everything above it: with A, B, C from the bottom, a press on B gives B, C.
std::vector<Card*> CardHolder::get_draggable_cards(Card* card) const {
  std::vector<Card*> out;
  if (!has_card(card) || card->is_disabled()) return out;
  bool on = false;
  for (Card* c : get_cards()) {
    if (c == card) on = true;
    if (on) out.push_back(c);
  }
  return out;
}

bool CardHolder::accept_cards(const std::vector<Card*>& cards) {
  if (!can_accept_cards(cards)) return false;
  // Each take puts its card on top, so the run must be ordered bottom first to keep its stacking.
  for (Card* c : cards) take_card(c);
  sort_cards_deferred();
  return true;
}

void CardHolder::return_cards(const std::vector<Card*>& cards) {
  for (Card* c : cards) take_card(c);
  sort_cards_deferred();
}

engine::Vector2 CardHolder::get_next_tail_position() const {
  return get_global_position();
}

engine::Rect2 CardHolder::get_drop_rect(bool) const {
  return get_global_rect();
}

void CardHolder::sort_cards_deferred() {
  engine::SceneTree* tree = get_tree();
  if (!tree) {
    sort_cards();
    return;
  }
  if (_sort_queued) return;
  _sort_queued = true;
  tree->call_deferred(
      [this] {
        // Cleared before the layout, so a request made by sort_cards itself queues another pass.
        _sort_queued = false;
        sort_cards();
      },
      this);
}

}  // namespace app

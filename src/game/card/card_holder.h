#pragma once
// What holds playing cards on a solitaire table: a column, a foundation pile, and each game's
// own places (a waste, free cells). Its cards are its children, from the bottom card (`head`) to
// the top card (`tail`); while a card is in it, the holder passes the card's presses on as
// `card_pressed` and `card_released` with the card. The dragger asks a holder which cards a
// press lifts, whether it takes a run and where a card put on it would lie.
#include <cstdint>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "game/card/card.h"

namespace app {

class CardHolder : public engine::Control {
 public:
  explicit CardHolder(std::string name);

  // The cards from the bottom to the top.
  std::vector<Card*> get_cards() const;
  Card* head() const;
  Card* tail() const;
  bool is_empty() const { return head() == nullptr; }
  int get_card_count() const;
  // The cards' values from bottom to top (negative face down).
  std::vector<int> get_card_values() const;
  bool has_card(const Card* card) const;

  // Puts `card` on top (taken from wherever it is, keeping where it shows on screen) and
  // passes its presses on from now on.
  void take_card(Card* card);
  // Adds a new card on top.
  Card* add_card(std::unique_ptr<Card> card);
  // Frees every card.
  void clear_cards();

  // The run a press on `card` lifts (bottom to top), or none.
  virtual std::vector<Card*> get_draggable_cards(Card* card) const;
  virtual bool can_accept_cards(const std::vector<Card*>& cards) const { return false; }
  // When accepted, takes the cards in order and lays itself out at the end of the frame.
  virtual bool accept_cards(const std::vector<Card*>& cards);
  // Takes the cards back without any test (undo), laid out at the end of the frame.
  virtual void return_cards(const std::vector<Card*>& cards);
  // Where a card put on top would lie (global).
  virtual engine::Vector2 get_next_tail_position() const;
  // Lays the cards out.
  virtual void sort_cards() {}
  // The rectangle a lifted run is measured against when this holder is a drop candidate; the
  // run came from here when `source` is true.
  virtual engine::Rect2 get_drop_rect(bool source) const;

  // Lays out at the end of the frame (once however often asked).
  void sort_cards_deferred();

  engine::Signal<Card*> card_pressed;
  engine::Signal<Card*> card_released;

 private:
  void _wire(Card* card);

  std::vector<engine::Weak<Card>> _wired;
  bool _sort_queued = false;
};

}  // namespace app

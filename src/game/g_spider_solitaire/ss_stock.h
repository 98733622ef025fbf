#pragma once
// Spider's stock: the undealt cards face down, bottom first, card i at (0, floor(i / 10) × 12) so
// it shows one group of ten per deal left, under a button that sends `pressed` (the board then
// deals). At the end of the frame after a change the button is hidden when the stock is empty and
// otherwise covers every group.
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/button.h"
#include "game/card/card_holder.h"

namespace app {

class SSStock : public engine::Control {
 public:
  SSStock();

  // --- exported ---
  float separation = 12;
  float card_scale = 0.32f;

  CardHolder* holder() const { return _cards; }
  engine::Button* button() const { return _button; }
  bool is_empty() const { return _cards->is_empty(); }
  int get_card_count() const { return _cards->get_card_count(); }
  std::vector<int> get_card_values() const { return _cards->get_card_values(); }

  // Frees every card at once.
  void reset();
  // Puts the card on top, keeping where it shows.
  void add_card(Card* card);
  // Lays the cards out now and the button at the end of the frame.
  void sort_cards();
  // The top `count` cards, top first; none when fewer remain.
  std::vector<Card*> get_tail_cards(int count) const;
  // The top card's global position plus (0, separation), or the stock's origin when empty.
  engine::Vector2 get_next_card_position() const;
  // The button as it is after the pending layout (tests).
  void update_button();

  engine::Signal<> pressed;

 private:
  CardHolder* _cards = nullptr;
  engine::Button* _button = nullptr;
  bool _button_queued = false;
};

}  // namespace app

#pragma once
// A Klondike column: the frame's column with Klondike's run rule. It lifts the pressed card and
// everything above it when they form a run, and takes a run headed by one rank lower of the other
// colour, or by a king when empty.
#include "game/card/solitaire_deck.h"

namespace app {

class KSDeck : public SolitaireDeck {
 public:
  explicit KSDeck(std::string name = "Deck");

  std::vector<Card*> get_draggable_cards(Card* card) const override;
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
};

}  // namespace app

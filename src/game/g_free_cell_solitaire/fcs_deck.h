#pragma once
// A FreeCell column: the frame's column with FreeCell's run rule. It lifts the pressed card and
// everything above it when they form a run, and takes a run when the board's capacities allow.
#include "game/card/solitaire_deck.h"

namespace app {

class FCSBoard;

class FCSDeck : public SolitaireDeck {
 public:
  static constexpr float SEPARATION = 36;

  explicit FCSDeck(std::string name = "Deck");

  // --- references ---
  const FCSBoard* board = nullptr;

  std::vector<Card*> get_draggable_cards(Card* card) const override;
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
};

}  // namespace app

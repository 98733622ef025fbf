#pragma once
// A FreeCell position as the saved game stores it, after the frame's header: each column's card
// values bottom first, each foundation's top rank (0 empty; spades, hearts, clubs, diamonds) and
// each free cell's card value (0 empty).
#include <array>
#include <vector>

#include "game/card/solitaire_snapshot.h"

namespace app {

class FCSSnapshot : public SolitaireSnapshot {
 public:
  std::array<std::vector<int>, 8> decks;
  std::array<int, 4> piles{};
  std::array<int, 4> cells{};
};

}  // namespace app

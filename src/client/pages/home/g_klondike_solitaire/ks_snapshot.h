#pragma once
// A Klondike position as the saved game stores it, after the frame's header: each column's card
// values bottom first (negative face down), each foundation's top rank (0 empty; spades, hearts,
// clubs, diamonds), and the stock's and the waste's values bottom first.
#include <array>
#include <vector>

#include "game/card/solitaire_snapshot.h"

namespace app {

class KSSnapshot : public SolitaireSnapshot {
 public:
  std::array<std::vector<int>, 7> decks;
  std::array<int, 4> piles{};
  std::vector<int> stock_main;
  std::vector<int> stock_side;
};

}  // namespace app

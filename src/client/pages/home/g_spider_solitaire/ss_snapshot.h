#pragma once
// A Spider position as the saved game stores it, after the frame's header: the stock's values
// bottom first (face down, so negative), each column's values bottom first (negative face down),
// and per completed pile the suit of its run (0 for an empty pile).
#include <array>
#include <vector>

#include "game/card/solitaire_snapshot.h"

namespace app {

class SSSnapshot : public SolitaireSnapshot {
 public:
  std::vector<int> stock;
  std::array<std::vector<int>, 10> decks;
  std::vector<int> pile_suits;
};

}  // namespace app

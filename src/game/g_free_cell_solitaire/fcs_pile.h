#pragma once
// A FreeCell foundation: the frame's foundation pile, one suit from the ace up.
#include "game/card/solitaire_pile.h"

namespace app {

class FCSPile : public SolitairePile {
 public:
  explicit FCSPile(std::string name = "Pile") : SolitairePile(std::move(name)) {}
};

}  // namespace app

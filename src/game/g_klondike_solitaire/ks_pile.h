#pragma once
// A Klondike foundation: the frame's foundation pile, one suit from the ace up.
#include "game/card/solitaire_pile.h"

namespace app {

class KSPile : public SolitairePile {
 public:
  explicit KSPile(std::string name = "Pile") : SolitairePile(std::move(name)) {}
};

}  // namespace app

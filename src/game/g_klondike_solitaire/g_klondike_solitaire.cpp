#include "game/g_klondike_solitaire/g_klondike_solitaire.h"

namespace app {

GKlondikeSolitaire::GKlondikeSolitaire() : SolitaireGame("GKlondikeSolitaire") {
  // Double score within 3, 4.5 or 6 minutes, no bonus after three times that; 5 coins a hundred,
  // half again per difficulty step.
  tables = {{180, 270, 360}, {540, 810, 1080}, 100, 5, 5};
}

}  // namespace app

#include "game/g_free_cell_solitaire/g_free_cell_solitaire.h"

namespace app {

GFreeCellSolitaire::GFreeCellSolitaire() : SolitaireGame("GFreeCellSolitaire") {
  // Double score within 1, 2 or 3 minutes, no bonus after 5, 10 or 15; 5 coins a hundred, a
  // fifth more per difficulty step.
  tables = {{60, 120, 180}, {300, 600, 900}, 100, 5, 2};
}

}  // namespace app

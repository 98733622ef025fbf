#include "game/g_spider_solitaire/g_spider_solitaire.h"

namespace app {

GSpiderSolitaire::GSpiderSolitaire() : SolitaireGame("GSpiderSolitaire") {
  // Double score within 1, 2 or 3 minutes, no bonus after five times that; 25 coins a thousand,
  // a fifth more per difficulty step.
  tables = {{60, 120, 180}, {300, 600, 900}, 1000, 25, 2};
}

}  // namespace app

/*
 * Gives the column FreeCell's pairing and spacing, and leaves acceptance to the board, since
 * capacity depends on the whole table.
 */
#include "game/g_free_cell_solitaire/fcs_deck.h"

#include "game/g_free_cell_solitaire/fcs_board.h"
#include "game/g_free_cell_solitaire/fcs_rules.h"

namespace app {

FCSDeck::FCSDeck(std::string name) : SolitaireDeck(std::move(name)) {
  separation = SEPARATION;
  pair_rule = freecell::pair;
}

std::vector<Card*> FCSDeck::get_draggable_cards(Card* card) const {
  return _run_from(card, freecell::draggable_count);
}

bool FCSDeck::can_accept_cards(const std::vector<Card*>& cards) const {
  // Without a board, every run is refused.
  return board && board->column_accepts(this, cards);
}

}  // namespace app

#pragma once
// A Spider column: the frame's column with Spider's run rule (same suit, one rank apart); the
// walk of its enabled run stops at the first face-down card. It lifts a run of ranks from a
// face-up card and takes any cards when empty, else a run headed by one rank lower of any suit.
#include "engine/core/signal.h"
#include "game/card/solitaire_deck.h"

namespace app {

class SSDeck : public SolitaireDeck {
 public:
  explicit SSDeck(std::string name = "Deck");

  std::vector<Card*> get_draggable_cards(Card* card) const override;
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
  bool accept_cards(const std::vector<Card*>& cards) override;
  // The cards as the rules see them, in the given order.
  static std::vector<card::CardId> ids_of(const std::vector<Card*>& cards);
  // The 13 cards of a completed run at the top, ace first; none when the column ends in none.
  std::vector<Card*> get_completed_cards() const;

  engine::Signal<SSDeck*> cards_accepted;
};

}  // namespace app

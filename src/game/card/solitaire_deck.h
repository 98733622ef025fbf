#pragma once
// A column of a solitaire table (Klondike's, FreeCell's and Spider's columns derive from it): its
// cards fan out downwards by `separation`, the bottom card at the column's position, and only the
// movable run at the top is enabled; the game's run rule says which pairs hold. An empty column
// shows where a card would go by `placeholder_size`.
#include <memory>
#include <span>
#include <vector>

#include "engine/render/style_box.h"
#include "game/card/card_holder.h"
#include "game/card/solitaire_rules.h"

namespace app {

class SolitaireDeck : public CardHolder {
 public:
  explicit SolitaireDeck(std::string name = "Deck");

  // --- exported ---
  float separation = 48;
  float card_scale = 0.5f;
  engine::Vector2 placeholder_size{100, 150};
  // Whether the walk of the enabled run stops at the first face-down card and leaves face-down
  // cards as they are (Spider).
  bool keep_face_down = false;
  // The game's run rule: whether the lower card may lie under the upper one in a movable run.
  solitaire::PairRule pair_rule;

  // The empty column's rectangle (global), where its bottom card lies.
  engine::Rect2 placeholder_rect() const;

  // Places card i at (0, i × separation) at the card scale and enables the top run.
  void sort_cards() override;
  engine::Vector2 get_next_tail_position() const override;
  // The placeholder when empty; as the source, the second card from the top (the placeholder
  // under a single card); else the top card.
  engine::Rect2 get_drop_rect(bool source) const override;

  // The placeholder's faint outline, under the cards.
  void _draw(engine::Canvas& canvas) override;

 protected:
  // The run from `card` up to the top card, of the length the game's rule counts for a press on
  // card `index` of the column (0: nothing).
  using RunCount = int (*)(std::span<const card::CardId> column, int index);
  std::vector<Card*> _run_from(Card* card, RunCount count) const;

 private:
  std::shared_ptr<engine::StyleBoxFlat> _outline;
};

}  // namespace app

#pragma once
// A free cell: holds one card at its origin over a panel tinted with the palette's text colour.
// It takes a single card and only from a column (never from another cell or a pile), and gives
// a card back on undo only while empty.
#include <memory>

#include "engine/render/style_box.h"
#include "engine/ui/panel.h"
#include "game/card/card_holder.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class FCSCell : public CardHolder, public PaletteReceiver {
 public:
  explicit FCSCell(std::string name = "Cell");

  // --- exported ---
  float card_scale = 0.4f;

  // --- components ---
  engine::Panel* _background = nullptr;

  std::vector<Card*> get_draggable_cards(Card* card) const override;
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
  bool accept_cards(const std::vector<Card*>& cards) override;
  void return_cards(const std::vector<Card*>& cards) override;
  engine::Vector2 get_next_tail_position() const override { return get_global_position(); }
  engine::Rect2 get_drop_rect(bool) const override { return _background->get_global_rect(); }
  void sort_cards() override;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  std::shared_ptr<engine::StyleBoxFlat> _style;
};

}  // namespace app

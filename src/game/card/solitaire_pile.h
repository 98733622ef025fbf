#pragma once
// A foundation pile of Klondike and FreeCell: one suit, built up from the ace; its cards all lie
// at the pile's origin and cannot be pressed (a card leaves only by undo). The empty pile shows
// its suit's ace design from the card skin selected when the pile was made, tinted with the
// palette's text colour, over a panel of the same tint.
#include <memory>

#include "engine/render/style_box.h"
#include "engine/ui/panel.h"
#include "game/card/card_holder.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SolitairePile : public CardHolder, public PaletteReceiver {
 public:
  explicit SolitairePile(std::string name = "Pile");

  // --- exported ---
  card::Suit suit = card::Suit::SPADES;
  float card_scale = 0.5f;

  // --- components ---
  engine::Panel* _background = nullptr;
  engine::Control* _mark = nullptr;

  // Exactly one card of the pile's suit: the ace on an empty pile, else one rank above the top.
  bool can_accept_cards(const std::vector<Card*>& cards) const override;
  bool accept_cards(const std::vector<Card*>& cards) override;
  // Cards never come back to a foundation by undo.
  void return_cards(const std::vector<Card*>&) override {}
  engine::Vector2 get_next_tail_position() const override { return get_global_position(); }
  engine::Rect2 get_drop_rect(bool) const override;
  void sort_cards() override;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  std::shared_ptr<engine::StyleBoxFlat> _style;
};

}  // namespace app

#pragma once
// The stock and its waste: holder 0 keeps its cards face down at one spot under a button, holder 1
// (the waste) face up, its top three fanned to the right and older ones under the first of them.
// Only the waste's top card can be lifted; a press on the stock's spot (also when empty) sends
// `pressed`, which the board turns into a draw.
#include <memory>
#include <vector>

#include "engine/core/signal.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/util/tween.h"
#include "game/card/card_holder.h"

namespace app {

class KSStock;

// One of the stock's two holders.
class KSStockHolder : public CardHolder {
 public:
  KSStockHolder(std::string name, KSStock* stock, int index);
  // The waste lifts its top card only; the stock lifts nothing.
  std::vector<Card*> get_draggable_cards(Card* card) const override;
  // Either holder lays the whole stock out.
  void sort_cards() override;

 private:
  KSStock* _stock;
  int _index;
};

class KSStock : public engine::Control {
 public:
  static constexpr float SEPARATION_X = 48;
  static constexpr int SIDE_VISIBLE_COUNT = 3;
  static constexpr float WASTE_X = 102;

  KSStock();

  // --- exported ---
  double tween_duration = 0.4;
  float card_scale = 0.5f;

  KSStockHolder* holder(int index) const;
  KSStockHolder* stock() const { return _stock; }
  KSStockHolder* waste() const { return _waste; }
  engine::Button* button() const { return _button; }
  bool is_empty() const { return _stock->is_empty() && _waste->is_empty(); }

  // Puts the card on top of holder 0 or 1 and enables it.
  void accept_card(Card* card, int holder);
  // Up to `count` cards of the holder, top first (all when negative).
  std::vector<Card*> get_tails(int holder, int count) const;
  // Every card slides to its place (all together, cubic out); stock cards turn face down and
  // waste cards face up, animated. `animated` false puts them there at once (a deal).
  void sort_cards(bool animated = true);
  // Where the card lies when laid out (global).
  engine::Vector2 get_card_target_position(Card* card) const;

  engine::Signal<> pressed;

  void _draw(engine::Canvas& canvas) override;

 private:
  KSStockHolder* _stock = nullptr;
  KSStockHolder* _waste = nullptr;
  engine::Button* _button = nullptr;
  std::shared_ptr<engine::StyleBoxFlat> _outline;
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app

#pragma once
// One orb of the Sliding Puzzle field: a disc of its element's colour with the element's picture
// on it and, while reinforced, a ring. Sends mouse_down and mouse_up for a press and a release on
// it (a touch arrives as such); the board does the rest.
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/render/texture.h"
#include "engine/ui/control.h"
#include "engine/util/easing.h"
#include "game/g_sliding_puzzle/sp_rules.h"

namespace app {

class SpOrb : public engine::Control {
 public:
  static constexpr float SIZE = 120;

  SpOrb();

  // --- exported ---
  float tween_scale = 1.12f;
  double tween_time = 0.2;

  SpElement element = SpElement::FIRE;
  int row = 0;
  int column = 0;
  // The element's colour and picture, and the palette's icon colour for picture and ring.
  void set_look(engine::Color color, engine::Ref<engine::Texture> picture, engine::Color icon);
  engine::Color get_color() const { return _color; }

  bool is_reinforced() const { return _reinforced; }
  void set_reinforced(bool on);
  bool is_popping() const { return _popping; }

  engine::Vector2 get_center() const {
    return get_position() + engine::Vector2(SIZE / 2, SIZE / 2);
  }
  void scale_up();
  void scale_down();
  // Shrinks to nothing and frees itself; nothing once it pops already.
  void pop();
  bool beats(SpElement other) const { return SpRules::beats(element, other); }

  engine::Signal<SpOrb*> mouse_down;
  engine::Signal<SpOrb*> mouse_up;

  void _gui_input(engine::InputEvent& event) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _tween_scale(float to, engine::Transition trans);

  engine::Color _color;
  engine::Color _icon;
  engine::Ref<engine::Texture> _picture;
  bool _reinforced = false;
  bool _popping = false;
};

}  // namespace app

#pragma once
// The Color Switch ball: a rigid circle under gravity that a tap throws upwards. It wears the
// palette's icon colour until it touches a switcher, then that switcher's colour.
#include "engine/core/signal.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "game/g_color_switch/cs_rules.h"

namespace app {

class Palette;

class CsPlayer : public engine::RigidBody2D {
 public:
  explicit CsPlayer(std::string name = "CsPlayer");

  // --- exported ---
  float impulse = cs_rules::IMPULSE;

  engine::Color get_color() const { return _color; }
  void set_color(engine::Color color);
  engine::VisibleOnScreenNotifier2D* get_notifier() const { return _notifier; }

  // Still, then thrown up by `impulse` (a frozen ball does not move).
  void jump();
  void reset_color();
  void apply_palette(const engine::Ref<Palette>& palette);

  engine::Signal<> screen_exited;

 private:
  engine::Sprite2D* _sprite = nullptr;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;
  engine::Ref<Palette> _palette;
  engine::Color _color;
};

}  // namespace app

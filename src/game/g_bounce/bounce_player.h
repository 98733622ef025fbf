#pragma once
// The Bounce player: a script-moved body that charges while the finger is down, leaps on
// release, flies under gravity with sliding collision and lands on whatever floor it meets.
// Striking a pillar's side takes all its forward speed, so it drops straight down. Landing
// times come from the tree's clock (virtual when headless).
#include <optional>

#include "engine/core/signal.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "game/g_bounce/bounce_rules.h"

namespace app {

class Palette;

class BouncePlayer : public engine::CharacterBody2D {
 public:
  enum class State { IDLE = 0, CHARGING = 1, JUMPING = 2, LANDED = 3, DEAD = 4 };

  static constexpr double GRAVITY = bounce_rules::GRAVITY;
  static constexpr double MAX_JUMP_FORCE = bounce_rules::MAX_JUMP_FORCE;
  static constexpr double JUMP_ANGLE = bounce_rules::JUMP_ANGLE_DEGREES;

  explicit BouncePlayer(std::string name = "BouncePlayer");

  // --- exported ---
  engine::Vector2 _size = bounce_rules::PLAYER_SIZE;

  // --- components ---
  engine::Sprite2D* _body = nullptr;
  engine::Sprite2D* _eye = nullptr;

  State get_state() const { return _state; }
  double get_charge() const { return _charge.value; }
  int get_charge_direction() const { return _charge.direction; }
  engine::Vector2 get_velocity() const { return _velocity; }
  // Tree seconds of the last landing; 0 until the first.
  double get_last_landing_time() const { return _last_landing_time; }
  double get_time_since_landing() const;
  // From the landing before the last one to the charge that led to the last: none when that
  // jump began before the first landing since the restart.
  std::optional<double> get_quick_interval() const { return _quick_interval; }

  void start_charging();
  // The power 0..1 of the leap, or 0 when not charging.
  double release_jump();
  void die();
  void restart();
  void apply_palette(const engine::Ref<Palette>& palette);

  engine::Signal<> jumped;
  engine::Signal<> grounded;
  engine::Signal<> died;

  void _ready() override;
  void _process(double delta) override;
  void _physics_process(double delta) override;

 private:
  double _now() const;
  void _land();

  State _state = State::IDLE;
  bounce_rules::Charge _charge;
  engine::Vector2 _velocity;
  double _last_landing_time = 0;
  std::optional<double> _landed_at;       // since the restart
  std::optional<double> _charge_started;  // of the jump under way, after a landing
  std::optional<double> _quick_interval;
};

}  // namespace app

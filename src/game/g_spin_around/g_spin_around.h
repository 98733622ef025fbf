#pragma once
// One game of Spin Around on the reflex frame: a hand sweeps round the ring; a tap while it is
// over the target scores 1 (5 in the centre zone), turns the hand back and throws the target
// to a new angle; a tap off the target, or the countdown, ends the game. In normal mode each
// hit also speeds the hand up. The countdown runs from the start of the game.
#include "engine/scene2d/node_2d.h"
#include "engine/ui/texture_rect.h"
#include "game/g_spin_around/sa_rules.h"
#include "game/reflex/reflex_game.h"
#include "global/services/palettes/palette_receiver.h"
#include "resources/particles/boom_particles.h"

namespace app {

class GSpinAround : public ReflexGame, public PaletteReceiver {
 public:
  using Hit = SaRules::Hit;
  static constexpr double INIT_WAIT_TIME = 5.0;
  // Where the ring's centre sits on the design screen, and the sizes the thresholds come from.
  static constexpr float CENTRE_Y = 720;
  static constexpr float RING_RADIUS = 250;
  static constexpr float RING_WIDTH = 28;
  static constexpr float ZONE_HEIGHT = RING_RADIUS + RING_WIDTH / 2 + 16;
  static constexpr float TARGET_WIDTH = 110;
  static constexpr float CENTRE_WIDTH = 30;
  static constexpr float HAND_WIDTH = 14;
  static constexpr float HUB_RADIUS = 150;

  GSpinAround();
  ~GSpinAround() override;

  // --- exported ---
  double init_speed = 2.0;
  double speed_increment = 0.1;
  double trigger_min_reset_delta = 45.0;
  double trigger_reset_time = 0.2;
  int64_t normal_hit_score = 1;
  int64_t center_hit_score = 5;

  // --- components ---
  engine::TextureRect* _background = nullptr;
  engine::TextureRect* _ring = nullptr;
  engine::TextureRect* _trigger = nullptr;
  engine::TextureRect* _sub_trigger = nullptr;
  engine::TextureRect* _hand = nullptr;
  engine::TextureRect* _foreground = nullptr;
  BoomParticles* _trigger_particles = nullptr;
  BoomParticles* _sub_trigger_particles = nullptr;

  double speed = 0;
  // +1 turns the hand clockwise.
  int direction = 1;
  double target_threshold() const { return _target_threshold; }
  double centre_threshold() const { return _centre_threshold; }
  // The angle between the hand and the target now, in degrees.
  double hand_to_target_deg() const;

  // The player's tap; judged only while the game is started.
  void hit();

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  ReflexRules::Reward _reward(int64_t score) const override { return SaRules::reward(score); }
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _throw_target();
  void _set_target_rotation(float radians);

  double _target_threshold = 0;
  double _centre_threshold = 0;
  engine::Ref<engine::Tween> _throw;
};

}  // namespace app

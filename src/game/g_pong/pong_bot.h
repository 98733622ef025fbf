#pragma once
// The bot: at each fixed step while enabled, its paddle's height moves a fixed part of the way
// towards the ball's (the part grows with the difficulty). It never serves.
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "game/g_pong/pong_ball.h"
#include "game/g_pong/pong_player.h"
#include "game/mode.h"

namespace app {

class PongBot : public engine::Node {
 public:
  explicit PongBot(std::string name = "PongBot");

  // --- exported ---
  float easy_lerp_weight = 0.04f;
  float medium_lerp_weight = 0.08f;
  float hard_lerp_weight = 0.2f;
  // The paddle it drives and the ball it follows (siblings in the court).
  engine::Weak<PongPlayer> player;
  engine::Weak<PongBall> ball;

  const engine::Ref<Difficulty>& get_difficulty() const { return _difficulty; }
  void set_difficulty(engine::Ref<Difficulty> difficulty);
  float get_weight() const { return _weight; }
  bool is_disabled() const { return _disabled; }
  void set_disabled(bool disabled);

  void _ready() override;
  void _physics_process(double delta) override;

 private:
  engine::Ref<Difficulty> _difficulty = Difficulty::EASY;
  float _weight = 0.04f;
  bool _disabled = true;
};

}  // namespace app

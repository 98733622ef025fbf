/*
 * Steers one paddle after the ball in the physics callback, which set_disabled() turns on and off,
 * using a weight that set_difficulty() works out in advance.
 */
#include "game/g_pong/pong_bot.h"

#include "game/g_pong/pong_rules.h"

namespace app {

PongBot::PongBot(std::string name) : Node(std::move(name)) {
  set_physics_process(false);
}

void PongBot::_ready() {
  set_disabled(true);
}

void PongBot::set_difficulty(engine::Ref<Difficulty> difficulty) {
  _difficulty = difficulty ? std::move(difficulty) : Difficulty::EASY;
  _weight = PongRules::bot_weight(_difficulty->value, easy_lerp_weight, medium_lerp_weight,
                                  hard_lerp_weight);
}

void PongBot::set_disabled(bool disabled) {
  _disabled = disabled;
  set_physics_process(!disabled);
}

void PongBot::_physics_process(double) {
  PongPlayer* p = player.get();
  PongBall* b = ball.get();
  if (!p || !b) return;
  const engine::Vector2 at = p->get_position();
  // Both heights are local to the court, so they compare directly. At weight 0.2 a gap of 100
  // shrinks by 20, then by 16.
  p->set_position({at.x, PongRules::bot_step(at.y, b->get_position().y, _weight)});
}

}  // namespace app

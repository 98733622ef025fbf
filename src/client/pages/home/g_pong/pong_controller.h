#pragma once
// A seat's touch surface: a finger down anywhere on it is followed from then on (a later finger
// takes over) and eases the paddle to the finger's height, then drags move the paddle with it;
// lifting the followed finger frees the surface. Every press asks for a serve. Paddle heights
// are not bounded.
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/g_pong/pong_player.h"
#include "game/game_values.h"

namespace app {

class PongController : public engine::Control {
 public:
  static constexpr int NO_FINGER = -1;

  explicit PongController(std::string name = "PongController", int side = Player::P1);
  ~PongController() override;

  // --- exported ---
  int side = Player::P1;
  double snap_time = 0.1;
  engine::Weak<PongPlayer> paddle;

  bool is_disabled() const { return _disabled; }
  void set_disabled(bool disabled);
  // The finger followed, or NO_FINGER.
  int get_finger() const { return _finger; }

  engine::Signal<int> pressed;

  void _gui_input(engine::InputEvent& event) override;

 private:
  // The paddle's height for a finger at `local` (court heights start at the screen's centre).
  float _paddle_y(engine::Vector2 local) const;
  void _snap_to(float y);
  void _set_paddle_y(float y);

  bool _disabled = true;
  int _finger = NO_FINGER;
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app

#pragma once
// One line between two neighbouring dots: a bar in colour 4 while undrawn, tinted with the
// seat's colour once drawn and shown enlarged while it is the latest line. A button larger than
// the bar takes the presses, so a thin line is easy to hit.
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/base_button.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/game_values.h"

namespace app {

class DnbLine : public engine::Control {
 public:
  enum Direction { H = 0, V = 1 };
  static constexpr double ANIM_TIME = 0.2;
  // The bar's length (the side of a box) and its thickness (the side of a dot).
  static constexpr float LENGTH = 88;
  static constexpr float THICKNESS = 16;
  // How far the button reaches beyond the bar, across it.
  static constexpr float REACH = 22;

  explicit DnbLine(int direction = H);
  ~DnbLine() override;

  // --- exported ---
  int direction = H;
  float zoom_scale = 1.4f;
  double anim_time = ANIM_TIME;

  // --- components ---
  engine::BaseButton* _oversized_button = nullptr;

  int row = 0;
  int col = 0;
  // The seat that drew it; NONE while undrawn.
  int player = Player::NONE;

  engine::Signal<> pressed;

  // Drawn for the seat: tinted with its colour and grown to zoom_scale (back easing).
  engine::Task<> set_player_async(int player);
  // Undrawn again: back to scale 1 and colour 4 of the palette in force.
  engine::Task<> revert_player_async();
  // No longer the latest line: back to scale 1.
  engine::Task<> unfocus_async();

  void _draw(engine::Canvas& canvas) override;

 private:
  engine::Task<> _tween_async(float scale, const engine::Color* color);

  engine::Ref<engine::Tween> _tween;
};

}  // namespace app

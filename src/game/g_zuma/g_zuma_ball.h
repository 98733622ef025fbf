#pragma once
// One ball, on the track (a follower of the board's curve node, mirroring a ball of the chain
// model) or in the shooter's hand or flight. Drawn white and shaded, tinted through the ball
// gradient by its colour index; a trigger circle of radius 24 lets flying balls find it.
#include <memory>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/area_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/gradient.h"
#include "engine/render/texture.h"
#include "engine/scene2d/path_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "engine/util/tween.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class ZumaBoard;

class ZumaBall : public engine::PathFollow2D, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "res://game/g_zuma/zuma_ball";
  static constexpr float DIAMETER = 48;
  static constexpr float RADIUS = 24;
  static constexpr float HEIGHT = 48;
  static constexpr double POP_DURATION = 0.1;

  // The colours in play, shared by every ball (at least 2 where it tints).
  static int color_count;
  // The ball gradient, shared; its four stops take color_1 to color_4 of the palette.
  static const engine::Ref<engine::Gradient>& gradient();
  // A white ball lit from the top left, shared; each ball draws it in its tint.
  static const engine::Ref<engine::Texture>& picture();
  // The two shapes, made once for all balls.
  static const engine::Ref<engine::CircleShape2D>& circle_shape();
  static const engine::Ref<engine::CapsuleShape2D>& capsule_shape();

  ZumaBall();
  ~ZumaBall() override;

  // --- exported ------------------------------------------------------------------------------
  float progress_speed = 5000;
  double pop_duration = POP_DURATION;

  engine::Signal<> progressed;
  engine::Signal<> grew;

  int color_index() const { return _color_index; }
  void set_color_index(int index);
  engine::Color tint() const { return _tint; }

  // Tweens the progress to `target` over `duration` seconds (linear).
  engine::Task<> progress_async(float target, double duration);
  // Scale 0 to 1 over pop_duration, cubic easing out.
  engine::Task<> grow_async();
  // Shrinks to nothing over pop_duration, then frees itself.
  engine::Task<> pop_async();

  bool is_on_screen() const { return _notifier && _notifier->is_on_screen(); }
  // The track ball this one overlaps (its own area aside), or null.
  ZumaBall* get_overlapping_ball() const;
  uint64_t area_rid() const { return _area ? _area->get_rid() : 0; }
  engine::Area2D* area() const { return _area; }

  // --- on the track ----------------------------------------------------------------------------
  // The chain model's id of this ball, -1 when it is not on the track.
  int chain_id = -1;
  engine::Weak<ZumaBoard> board;
  ZumaBall* prev() const;
  ZumaBall* next() const;

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  void _retint();
  // Scale to `to` over pop_duration, cubic easing out.
  engine::Ref<engine::Tween> _tween_scale(float to);
  int _color_index = 0;
  engine::Color _tint;
  engine::Area2D* _area = nullptr;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;
};

}  // namespace app

#pragma once
// A full-screen layer that slides in from above and out downwards: the base of the page curtain,
// the configuration overlays and the end-game overlays. It is either hidden or shown at rest;
// each movement refuses to start from the state it leads to, so sliding out a hidden overlay
// (or in a shown one) returns at once. Both movements run while the tree is paused and always
// animate, whatever the animation setting.
#include "engine/core/math.h"
#include "engine/core/task.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/util/tween.h"

namespace app {

class TransitionOverlay : public engine::CanvasLayer {
 public:
  explicit TransitionOverlay(std::string name = "TransitionOverlay", int layer = 1);

  // --- exported (the scene may override) ---
  bool hide_on_ready = false;
  double tween_time = 0.5;

  // From one visible-screen height above down to rest over tween_time, cubic ease-out; returns
  // when the movement ends. Nothing when already shown (and not leaving).
  engine::Task<> transit_in_async();
  // From rest down by one visible-screen height, cubic ease-in, then hidden; returns when
  // hidden. Nothing when already hidden (or leaving).
  engine::Task<> transit_out_async();

  // Shown, or on its way in; false while it slides out.
  bool is_shown() const { return is_visible() && !_leaving; }
  bool is_moving() const { return _tween && _tween->is_valid(); }

  void _ready() override;

 protected:
  // The height one movement covers: the visible screen's.
  float _screen_height() const;

 private:
  // Ends a movement under way at its end point (its waiter returns without acting on it).
  void _settle();
  engine::Ref<engine::Tween> _move(engine::Vector2 from, engine::Vector2 to, engine::EaseType ease);

  engine::Vector2 _rest;
  engine::Ref<engine::Tween> _tween;
  uint64_t _movement = 0;
  bool _leaving = false;
};

}  // namespace app

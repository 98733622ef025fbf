#pragma once
// A clipped view onto a larger child. The offsets (h_scroll, v_scroll) can be set and tweened;
// a touch drag scrolls, and a fast release keeps it scrolling with inertia that slows down
// and stops at the ends. A drag that starts on a button inside takes the touch over once it
// has moved beyond the dead zone (the button is released without firing). With the pointer
// ignored (mouse filter ignore) only code scrolls it. Follow-focus scrolls the focused
// descendant into view.
#include "engine/ui/container.h"

namespace engine {

class ScrollContainer : public Container {
 public:
  enum class ScrollMode { kDisabled, kAuto, kShowAlways, kShowNever };

  explicit ScrollContainer(std::string name = {});

  std::string_view get_theme_kind() const override { return "ScrollContainer"; }

  // ---- offsets (clamped to 0..max; max is known once the content is laid out) ----------
  void set_h_scroll(float offset);
  float get_h_scroll() const { return _scroll.x; }
  void set_v_scroll(float offset);
  float get_v_scroll() const { return _scroll.y; }
  float get_h_scroll_max() const;
  float get_v_scroll_max() const;

  void set_horizontal_scroll_mode(ScrollMode mode);
  ScrollMode get_horizontal_scroll_mode() const { return _h_mode; }
  void set_vertical_scroll_mode(ScrollMode mode);
  ScrollMode get_vertical_scroll_mode() const { return _v_mode; }

  void set_follow_focus(bool on) { _follow_focus = on; }
  bool is_following_focus() const { return _follow_focus; }
  // Scrolls the least needed to show `control` (a descendant) whole.
  void ensure_control_visible(Control* control);

  // How far a drag that began on a child moves before it becomes a scroll.
  void set_deadzone(float units) { _deadzone = units; }
  float get_deadzone() const { return _deadzone; }
  // How fast inertia dies: the speed falls by e^-friction per second.
  void set_scroll_friction(float friction) { _friction = friction; }
  bool is_scrolling() const { return _dragging || _flinging; }
  // Ends inertia at once.
  void stop_scrolling();

  Vector2 get_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  bool _gui_intercept(InputEvent& event) override;
  void _process(double delta) override;
  void _draw(Canvas& canvas) override;

  Signal<> scroll_started;
  Signal<> scroll_ended;
  // After every change of either offset.
  Signal<> scrolled;

 protected:
  void _sort_children() override;

 private:
  bool _h_enabled() const { return _h_mode != ScrollMode::kDisabled; }
  bool _v_enabled() const { return _v_mode != ScrollMode::kDisabled; }
  void _set_scroll(Vector2 offset);
  void _place_content();
  void _begin_drag();
  void _end_drag(double release_time);

  Vector2 _scroll;
  Vector2 _content_size;
  ScrollMode _h_mode = ScrollMode::kAuto;
  ScrollMode _v_mode = ScrollMode::kAuto;
  bool _follow_focus = false;
  float _deadzone = 12;
  float _friction = 4;
  // Touch state.
  bool _touching = false;
  bool _dragging = false;
  bool _flinging = false;
  Vector2 _pending;  // drag distance before the dead zone was passed
  Vector2 _velocity;
  double _last_drag_time = 0;
};

}  // namespace engine

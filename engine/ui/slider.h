#pragma once
// A draggable value on a track: a tap on the track jumps there and the drag follows the finger.
// Theme kinds "HSlider" / "VSlider": styles "slider" (the track), "grabber_area" (the filled
// part) and "grabber_area_highlight"; icons "grabber", "grabber_highlight" and
// "grabber_disabled" (or a drawn round grabber of constant grabber_radius and colour
// grabber_color when there is no icon; radius 0 draws none, for sliders that draw their own).
#include "engine/ui/range.h"

namespace engine {

class Slider : public Range {
 public:
  explicit Slider(bool vertical, std::string name = {});

  bool is_vertical() const { return _vertical; }
  // Off: the value shows but the finger cannot change it.
  void set_editable(bool on);
  bool is_editable() const { return _editable; }
  // The mouse wheel steps the value.
  void set_scrollable(bool on) { _scrollable = on; }
  bool is_scrollable() const { return _scrollable; }
  bool is_dragging() const { return _dragging; }

  // The grabber's centre for the current value, in local units.
  Vector2 get_grabber_center() const;

  Vector2 get_minimum_size() const override;
  void _gui_input(InputEvent& event) override;
  void _draw(Canvas& canvas) override;

  Signal<> drag_started;
  // Whether the value changed during the drag.
  Signal<bool> drag_ended;

 protected:
  void _hover_changed(bool) override { queue_redraw(); }

 private:
  float _grabber_extent() const;
  void _set_from_position(Vector2 local);

  bool _vertical;
  bool _editable = true;
  bool _scrollable = true;
  bool _dragging = false;
  int _finger = -1;
  double _drag_start_value = 0;
};

class HSlider : public Slider {
 public:
  explicit HSlider(std::string name = {}) : Slider(false, std::move(name)) {}
  std::string_view get_theme_kind() const override { return "HSlider"; }
};

class VSlider : public Slider {
 public:
  explicit VSlider(std::string name = {}) : Slider(true, std::move(name)) {}
  std::string_view get_theme_kind() const override { return "VSlider"; }
};

}  // namespace engine

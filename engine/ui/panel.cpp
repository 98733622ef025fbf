/*
 * Two plain rect-filling controls that also report the area they cover opaquely. The exact type is
 * checked with typeid, so a subclass must override get_opaque_rect to report one.
 */
#include "engine/ui/panel.h"

#include <typeinfo>

#include "engine/render/canvas.h"

namespace engine {

Panel::Panel(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
}

void Panel::_draw(Canvas& canvas) {
  draw_style_box(canvas, "panel", Rect2({}, get_size()));
}

bool Panel::get_opaque_rect(Rect2& rect) const {
  return typeid(*this) == typeid(Panel) && style_box_opaque_rect("panel", rect);
}

ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)), _color(color) {
  set_mouse_filter(kMouseFilterStop);
}

void ColorRect::set_color(Color c) {
  if (c == _color) return;
  _color = c;
  queue_redraw();
}

void ColorRect::_draw(Canvas& canvas) {
  canvas.draw_rect(Rect2({}, get_size()), _color);
}

bool ColorRect::get_opaque_rect(Rect2& rect) const {
  // Written as a negated >= so that a NaN alpha also counts as not opaque. On false, rect is left
  // untouched.
  if (typeid(*this) != typeid(ColorRect) || !(_color.a >= 1.f)) return false;
  rect = Rect2({}, get_size());
  return true;
}

}  // namespace engine

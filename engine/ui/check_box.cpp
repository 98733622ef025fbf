/*
 * Puts a tick box in front of what Button already draws. The minimum size is the button's plus the
 * box and its separation, and _draw() hands the rect right of the box to _draw_content() for icon
 * and text.
 */
#include "engine/ui/check_box.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"

namespace engine {

CheckBox::CheckBox(std::string name, std::string text) : Button(std::move(name), std::move(text)) {
  // Toggle mode makes is_pressed() a lasting state, which _draw() reads as ticked.
  set_toggle_mode(true);
  set_text_alignment(HorizontalAlignment::kLeft);
}

Vector2 CheckBox::get_minimum_size() const {
  Vector2 m = Button::get_minimum_size();
  const float box = float(get_theme_constant("check_size"));
  m.x += box + (get_displayed_text().empty() ? 0 : float(get_theme_constant("h_separation")));
  m.y = std::max(m.y, box);
  return m;
}

void CheckBox::_draw(Canvas& canvas) {
  const Rect2 all{{}, get_size()};
  StyleBox* style = _state_style();
  if (style && !is_flat()) canvas.draw_style_box(*style, all);
  Rect2 content = style ? style->get_content_rect(all) : all;
  const float size = float(get_theme_constant("check_size"));
  // The box sits at the left edge of the content and is centred in its height, floored to whole
  // pixels.
  Rect2 box{content.position.x, content.position.y + std::floor((content.size.y - size) * 0.5f),
            size, size};
  const bool on = is_pressed();
  if (StyleBox* s = get_theme_stylebox(on ? "checkbox_checked" : "checkbox_unchecked"))
    canvas.draw_style_box(*s, box);
  if (on) {
    // A tick drawn as two strokes, proportional to the box.
    const Vector2 o = box.position;
    const Vector2 pts[3] = {o + Vector2(size * 0.24f, size * 0.52f),
                            o + Vector2(size * 0.43f, size * 0.70f),
                            o + Vector2(size * 0.77f, size * 0.32f)};
    Color c = get_theme_color("check_color");
    // A disabled tick keeps its colour at half the opacity.
    if (is_disabled()) c = c.with_alpha(c.a * 0.5f);
    // The stroke never gets thinner than 2: a box of 16 would give 1.76.
    canvas.draw_polyline(pts, c, std::max(2.0f, size * 0.11f), true);
  }
  const float sep = float(get_theme_constant("h_separation"));
  Rect2 text{box.end().x + sep, content.position.y, content.end().x - box.end().x - sep,
             content.size.y};
  _draw_content(canvas, text);
}

}  // namespace engine

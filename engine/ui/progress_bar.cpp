/*
 * Draws the value of a Range as a bar: the background over the whole control, the fill over the
 * share given by get_as_ratio(), and the rounded percentage centred on top. Value changes redraw
 * it through the hooks of the base class.
 */
#include "engine/ui/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"

namespace engine {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
  // Step 0 turns off the snapping of the base class, whose default step of 1 would make a 0 to 1
  // range jump from empty to full.
  set_step(0);
}

void ProgressBar::set_fill_mode(FillMode mode) {
  _fill = mode;
  queue_redraw();
}

void ProgressBar::set_show_percentage(bool on) {
  _show_percentage = on;
  // The text's height counts in the minimum size, so the layout has to hear of the switch.
  update_minimum_size();
  queue_redraw();
}

Vector2 ProgressBar::get_minimum_size() const {
  Vector2 m;
  if (StyleBox* s = get_theme_stylebox("background")) m = s->get_minimum_size();
  if (_show_percentage) {
    auto font = get_theme_font("font");
    if (font) m.y = std::max(m.y, font->get_height(get_theme_font_size("font_size")));
  }
  return m;
}

void ProgressBar::_draw(Canvas& canvas) {
  const Vector2 size = get_size();
  draw_style_box(canvas, "background", Rect2({}, size));
  const float r = float(get_as_ratio());
  Rect2 fill;
  switch (_fill) {
    case FillMode::kBeginToEnd:
      fill = {0, 0, size.x * r, size.y};
      break;
    case FillMode::kEndToBegin:
      // Anchored at the far end: 200 wide at ratio 0.25, the fill starts at 150 and is 50 wide.
      fill = {size.x * (1 - r), 0, size.x * r, size.y};
      break;
    case FillMode::kTopToBottom:
      fill = {0, 0, size.x, size.y * r};
      break;
    case FillMode::kBottomToTop:
      fill = {0, size.y * (1 - r), size.x, size.y * r};
      break;
  }
  if (fill.size.x > 0 && fill.size.y > 0) draw_style_box(canvas, "fill", fill);
  if (!_show_percentage) return;
  auto font = get_theme_font("font");
  if (!font) return;
  const int fs = get_theme_font_size("font_size");
  const std::string text = std::to_string(int(std::lround(r * 100))) + "%";
  const float baseline = std::floor((size.y - font->get_height(fs)) * 0.5f + font->get_ascent(fs));
  canvas.draw_string(font, {0, baseline}, text, fs, get_theme_color("font_color"),
                     HorizontalAlignment::kCenter, size.x, get_theme_constant("outline_size"),
                     get_theme_color("font_outline_color"));
}

}  // namespace engine

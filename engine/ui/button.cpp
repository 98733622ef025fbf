/*
 * Keeps a button's text, icon and look, and turns the current draw mode into theme names. Setters
 * that change the measure call update_minimum_size() and queue_redraw(), while those that only
 * change the look just queue a redraw. _sync_text() must run before _layout is measured or drawn,
 * because font, size and outline come from the theme at that moment. _draw() paints the state's
 * box, lets _draw_content() place icon and text inside its margins, and paints the focus box last.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/render/texture.h"
#include "engine/ui/label.h"

namespace engine {

Button::Button(std::string name, std::string text) : BaseButton(std::move(name)) {
  set_text(std::move(text));
}

Button::~Button() = default;

void Button::_control_entered() {
  _text.listen(this, [this] { _theme_changed(); });
  _update_text();
}

void Button::_control_exiting() {
  BaseButton::_control_exiting();
  _text.stop_listening();
}

void Button::set_text(std::string text) {
  if (_text.set_text(std::move(text))) _update_text();
}

void Button::set_auto_translate(bool on) {
  if (_text.set_auto_translate(on)) _update_text();
}

void Button::_update_text() {
  // update() tells whether the layout's text changed; when it did not, neither a new measure nor a
  // redraw is asked for.
  if (!_text.update(_layout)) return;
  update_minimum_size();
  queue_redraw();
}

void Button::_theme_changed() {
  // The measure is renewed below even if the shown string stayed the same, since a new font or
  // margin changes the size too.
  _update_text();
  update_minimum_size();
  queue_redraw();
}

void Button::set_icon(std::shared_ptr<Texture> icon) {
  if (icon == _icon) return;
  _icon = std::move(icon);
  update_minimum_size();
  queue_redraw();
}

void Button::set_expand_icon(bool on) {
  _expand_icon = on;
  update_minimum_size();
  queue_redraw();
}

void Button::set_icon_alignment(HorizontalAlignment a) {
  _icon_align = a;
  // Alignment moves things within the rect without changing the minimum size, so a redraw is
  // enough.
  queue_redraw();
}

void Button::set_flat(bool on) {
  _flat = on;
  queue_redraw();
}

void Button::set_text_alignment(HorizontalAlignment a) {
  _align = a;
  queue_redraw();
}

void Button::set_clip_text(bool on) {
  _clip_text = on;
  // The drawing code does not cut the text itself; the control's own clipping does.
  set_clip_contents(on);
  update_minimum_size();
}

void Button::_sync_text() const {
  _layout.set_font(get_theme_font("font"), get_theme_font_size("font_size"));
  _layout.set_outline_size(get_theme_constant("outline_size"));
}

Vector2 Button::_content_minimum_size() const {
  _sync_text();
  Vector2 text = _text.get_shown().empty() ? Vector2() : _layout.get_size();
  if (_clip_text) text.x = 0;
  Vector2 m = text;
  // Without text the button still asks for one line of height, so it is as tall as its neighbours
  // with text.
  if (_text.get_shown().empty()) m.y = _layout.get_line_height();
  if (_icon && !_expand_icon) {
    Vector2 is = _icon->get_size();
    int max_w = get_theme_constant("icon_max_width");
    // With icon_max_width 32 a 64x32 icon counts as 32x16. Beside a 50 wide text and a separation
    // of 4 the width becomes 50 + 32 + 4 = 86. Clipped text has text.x == 0 and so asks for no
    // separation either.
    if (max_w > 0 && is.x > float(max_w)) is = is * (float(max_w) / is.x);
    m.x += is.x + (text.x > 0 ? float(get_theme_constant("h_separation")) : 0);
    m.y = std::max(m.y, is.y);
  }
  return m;
}

Vector2 Button::get_minimum_size() const {
  Vector2 m = _content_minimum_size();
  // The "normal" box is measured whatever the state, so hovering or pressing does not resize the
  // button.
  StyleBox* s = get_theme_stylebox("normal");
  if (s) m += s->get_minimum_size();
  return m;
}

StyleBox* Button::_state_style() const {
  const char* name = "normal";
  switch (get_draw_mode()) {
    case DrawMode::kNormal:
      break;
    case DrawMode::kHover:
      name = "hover";
      break;
    case DrawMode::kPressed:
      name = "pressed";
      break;
    case DrawMode::kHoverPressed:
      // A theme without a "hover_pressed" box shows "pressed" here, and any state whose box is
      // missing ends at "normal" below.
      name = has_theme_stylebox("hover_pressed") ? "hover_pressed" : "pressed";
      break;
    case DrawMode::kDisabled:
      name = "disabled";
      break;
  }
  StyleBox* s = get_theme_stylebox(name);
  return s ? s : get_theme_stylebox("normal");
}

const char* Button::_font_color_name() const {
  switch (get_draw_mode()) {
    case DrawMode::kHover:
      return "font_hover_color";
    case DrawMode::kPressed:
      return "font_pressed_color";
    case DrawMode::kHoverPressed:
      return "font_hover_pressed_color";
    case DrawMode::kDisabled:
      return "font_disabled_color";
    default:
      // Focus changes the colour only in the plain state; hover, press and disabled take
      // precedence.
      return has_focus() ? "font_focus_color" : "font_color";
  }
}

const char* Button::_icon_color_name() const {
  switch (get_draw_mode()) {
    case DrawMode::kHover:
      return "icon_hover_color";
    case DrawMode::kPressed:
      return "icon_pressed_color";
    case DrawMode::kHoverPressed:
      return "icon_hover_pressed_color";
    case DrawMode::kDisabled:
      return "icon_disabled_color";
    default:
      return has_focus() ? "icon_focus_color" : "icon_normal_color";
  }
}

void Button::_draw_content(Canvas& canvas, const Rect2& rect) {
  _sync_text();
  Rect2 text_rect = rect;
  if (_icon) {
    Vector2 is = _icon->get_size();
    // A 64x32 icon in a rect 16 high becomes 32x16. The width limit below still applies afterwards
    // and may shrink it further.
    if (_expand_icon && is.y > 0) is = is * (rect.size.y / is.y);
    int max_w = get_theme_constant("icon_max_width");
    if (max_w > 0 && is.x > float(max_w)) is = is * (float(max_w) / is.x);
    const float sep = _text.get_shown().empty() ? 0 : float(get_theme_constant("h_separation"));
    Vector2 pos{rect.position.x, rect.position.y + std::floor((rect.size.y - is.y) * 0.5f)};
    if (_text.get_shown().empty() || _icon_align == HorizontalAlignment::kCenter) {
      // An icon alone (or asked centred) sits in the middle, the text after it.
      float total = is.x + (_text.get_shown().empty() ? 0 : sep + _layout.get_size().x);
      // Icon and text are centred as one group: in a rect 100 wide at x 0, an icon of 20, a
      // separation of 4 and a text of 40 make 64, so the icon starts at 18 and the text rect at
      // 42, 58 wide.
      pos.x = rect.position.x + std::floor((rect.size.x - total) * 0.5f);
      text_rect = Rect2(pos.x + is.x + sep, rect.position.y, rect.end().x - pos.x - is.x - sep,
                        rect.size.y);
    } else if (_icon_align == HorizontalAlignment::kRight) {
      pos.x = rect.end().x - is.x;
      text_rect.size.x -= is.x + sep;
    } else {
      text_rect.position.x += is.x + sep;
      text_rect.size.x -= is.x + sep;
    }
    // White leaves the texture untinted. Asking first matters because get_theme_color() answers
    // black for a missing colour.
    Color ic =
        has_theme_color(_icon_color_name()) ? get_theme_color(_icon_color_name()) : colors::kWhite;
    canvas.draw_texture_rect(_icon.get(), Rect2(pos, is), false, ic);
  }
  if (_text.get_shown().empty()) return;
  HorizontalAlignment align =
      _icon && (_text.get_shown().empty() || _icon_align == HorizontalAlignment::kCenter)
          ? HorizontalAlignment::kLeft
          : _align;
  // In the centred case text_rect already starts where the text belongs, so aligning it again by
  // _align would pull it away from the icon.
  _layout.set_horizontal_alignment(align);
  _layout.set_vertical_alignment(VerticalAlignment::kCenter);
  // An icon wider than the rect leaves a negative width, which is raised to 0.
  _layout.set_box_size({std::max(0.0f, text_rect.size.x), std::max(0.0f, text_rect.size.y)});
  _layout.draw(canvas, text_rect.position, get_theme_color(_font_color_name()),
               get_theme_color("font_outline_color"));
}

void Button::_draw(Canvas& canvas) {
  const Rect2 box{{}, get_size()};
  StyleBox* style = _state_style();
  if (!_flat && style) canvas.draw_style_box(*style, box);
  // A flat button skips the box but keeps its margins, so switching flat on or off does not move
  // the content.
  Rect2 content = style ? style->get_content_rect(box) : box;
  _draw_content(canvas, content);
  if (has_focus())
    if (StyleBox* f = get_theme_stylebox("focus")) canvas.draw_style_box(*f, box);
}

}  // namespace engine

/*
 * Pairs a button with a PopupMenu child that holds the items; only the selected index is kept
 * here. A press opens the menu, and its index_pressed signal comes back to select(), which updates
 * the index, the menu's current row and the button text together. Calls that change item texts or
 * their number also refresh the minimum size, since it depends on the widest item.
 */
#include "engine/ui/option_button.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"
#include "engine/ui/popup_menu.h"

namespace engine {

OptionButton::OptionButton(std::string name) : Button(std::move(name)) {
  set_text_alignment(HorizontalAlignment::kLeft);
  _menu = add_child(std::make_unique<PopupMenu>("Popup"));
  _menu->index_pressed.connect(this, [this](int index) {
    // Choosing the current item again sends nothing. Otherwise select() runs before the signal, so
    // handlers already read the new selection.
    if (index == _selected) return;
    select(index);
    item_selected.emit(index);
  });
}

void OptionButton::add_item(std::string text, int id) {
  _menu->add_item(std::move(text), id);
  // With nothing selected, adding an item selects index 0, without a signal.
  if (_selected < 0) select(0);
  update_minimum_size();
}

void OptionButton::set_item_text(int index, std::string text) {
  _menu->set_item_text(index, std::move(text));
  if (index == _selected) set_text(_menu->get_item_text(index));
  update_minimum_size();
}

void OptionButton::set_item_disabled(int index, bool disabled) {
  _menu->set_item_disabled(index, disabled);
}

int OptionButton::get_item_count() const {
  return _menu->get_item_count();
}

const std::string& OptionButton::get_item_text(int index) const {
  return _menu->get_item_text(index);
}

int OptionButton::get_item_id(int index) const {
  return _menu->get_item_id(index);
}

int OptionButton::get_item_index(int id) const {
  return _menu->get_item_index(id);
}

void OptionButton::clear() {
  _menu->clear();
  _selected = -1;
  set_text("");
  update_minimum_size();
}

void OptionButton::select(int index) {
  // An index out of range leaves the selection as it is; -1 passes and empties the text.
  if (index < -1 || index >= get_item_count()) return;
  _selected = index;
  _menu->set_current_index(index);
  set_text(index >= 0 ? _menu->get_item_text(index) : std::string());
}

int OptionButton::get_selected_id() const {
  return _selected >= 0 ? _menu->get_item_id(_selected) : -1;
}

void OptionButton::show_popup() {
  _menu->popup_for(get_screen_rect());
}

void OptionButton::_pressed() {
  show_popup();
}

Vector2 OptionButton::get_minimum_size() const {
  Vector2 m = Button::get_minimum_size();
  // As wide as the widest item, plus the arrow.
  Vector2 items = _menu->get_content_minimum_size();
  StyleBox* s = get_theme_stylebox("normal");
  float frame = s ? s->get_minimum_size().x : 0;
  // The list's width includes its own item margins, which the button doesn't draw, so they come
  // off. A list 156 wide with margins of 16 and a frame of 20 needs 156 + 20 - 32 = 144.
  m.x =
      std::max(m.x, items.x + frame - 2.0f * float(get_theme_constant("item_margin", "PopupMenu")));
  m.x += float(get_theme_constant("arrow_margin") + get_theme_constant("arrow_size") * 2);
  return m;
}

void OptionButton::_draw(Canvas& canvas) {
  const Rect2 box{{}, get_size()};
  StyleBox* style = _state_style();
  if (!is_flat() && style) canvas.draw_style_box(*style, box);
  Rect2 content = style ? style->get_content_rect(box) : box;
  const float a = float(get_theme_constant("arrow_size"));
  const float margin = float(get_theme_constant("arrow_margin"));
  Rect2 text = content;
  // Reserves the same width that get_minimum_size adds for the arrow: size 8 and margin 6 take 22.
  // The triangle then spans the last 16 units of the content rect.
  text.size.x -= 2 * a + margin;
  _draw_content(canvas, text);
  // A down-pointing triangle at the right end.
  const float cx = content.end().x - a;
  const float cy = std::floor(box.size.y * 0.5f);
  const Vector2 tri[3] = {{cx - a, cy - a * 0.45f}, {cx + a, cy - a * 0.45f}, {cx, cy + a * 0.6f}};
  canvas.draw_colored_polygon(tri, get_theme_color(_font_color_name()), {}, nullptr, true);
}

}  // namespace engine

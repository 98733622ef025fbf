/*
 * Shows a scrollable list of items in a pop-up and reports the one tapped. PopupMenu owns the
 * items and the current index; PopupMenuList reads both through a reference to draw rows and turn
 * touches into indexes. A completed tap goes to _activate, which hides the pop-up and then emits
 * the signals. Changes to texts, disabled flags or the item count go through _changed, so the list
 * is measured and drawn again.
 */
#include "engine/ui/popup_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/style_box.h"
#include "engine/render/text_layout.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"

namespace engine {

// The items, drawn and tapped.
class PopupMenuList : public Control {
 public:
  explicit PopupMenuList(PopupMenu& menu) : Control("Items"), _menu(menu) {
    set_mouse_filter(kMouseFilterStop);
  }
  std::string_view get_theme_kind() const override { return "PopupMenu"; }

  float item_height() const {
    float h = float(get_theme_constant("item_height"));
    auto font = get_theme_font("font");
    if (font) h = std::max(h, font->get_height(get_theme_font_size("font_size")) + 12);
    return h;
  }
  int item_at(float y) const {
    const float step = item_height() + float(get_theme_constant("v_separation"));
    // The separation below a row belongs to that row: with height 40 and separation 4, y = 43
    // gives 0 and y = 44 gives 1. floor keeps a small negative y at -1, where a plain cast would
    // round it to row 0.
    int i = int(std::floor(y / step));
    return i >= 0 && i < int(_menu._items.size()) ? i : -1;
  }
  Vector2 get_minimum_size() const override {
    auto font = get_theme_font("font");
    const int fs = get_theme_font_size("font_size");
    float w = 0;
    for (auto& it : _menu._items)
      if (font) w = std::max(w, font->get_string_size(displayed_text(it.text), fs).x);
    // n rows have n - 1 gaps; the max stops an empty list from getting a negative height.
    const float n = float(_menu._items.size());
    const float h =
        n * item_height() + std::max(0.0f, n - 1) * float(get_theme_constant("v_separation"));
    return {w + 2.0f * float(get_theme_constant("item_margin")) + 24, h};
  }
  void _gui_input(InputEvent& event) override {
    if (auto* t = event.as<InputEventScreenTouch>()) {
      accept_event();
      if (t->pressed) {
        _pressed = item_at(t->position.y);
        queue_redraw();
      } else {
        int i = item_at(t->position.y);
        // A tap counts only if it is released on the row where it began. _pressed is cleared
        // before _activate, because signal handlers run inside that call and may destroy this list
        // with its menu.
        int was = _pressed;
        _pressed = -1;
        queue_redraw();
        if (!t->canceled && i >= 0 && i == was && _has_point(t->position)) _menu._activate(i);
      }
    } else if (event.as<InputEventScreenDrag>()) {
      accept_event();
    }
  }
  void _hover_changed(bool) override { queue_redraw(); }
  void _draw(Canvas& canvas) override {
    auto font = get_theme_font("font");
    if (!font) return;
    const int fs = get_theme_font_size("font_size");
    const float h = item_height();
    const float step = h + float(get_theme_constant("v_separation"));
    const float margin = float(get_theme_constant("item_margin"));
    StyleBox* hover = get_theme_stylebox("hover");
    for (int i = 0; i < int(_menu._items.size()); ++i) {
      const auto& it = _menu._items[size_t(i)];
      Rect2 row{0, step * float(i), get_size().x, h};
      const bool hot = i == _pressed || i == _menu._current;
      if (hot && hover && !it.disabled) canvas.draw_style_box(*hover, row);
      Color c = get_theme_color(it.disabled ? "font_disabled_color"
                                : hot       ? "font_hover_color"
                                            : "font_color");
      // Centres the line of text in the row, then steps down by the ascent to the baseline: row
      // height 40, font height 20 and ascent 16 put it 26 below the row's top.
      float baseline =
          row.position.y + std::floor((h - font->get_height(fs)) * 0.5f) + font->get_ascent(fs);
      canvas.draw_string(font, {margin, baseline}, displayed_text(it.text), fs, c);
    }
  }

 private:
  PopupMenu& _menu;
  int _pressed = -1;
};

PopupMenu::PopupMenu(std::string name) : PopupPanel(std::move(name)) {
  get_panel()->set_theme_type_variation("PopupMenu");
  auto scroll = std::make_unique<ScrollContainer>("Scroll");
  scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::kDisabled);
  _scroll = add_content(std::move(scroll));
  auto list = std::make_unique<PopupMenuList>(*this);
  // Lets rows span the whole pop-up width, which can exceed the widest text when the anchor is
  // wide.
  list->set_h_size_flags(kSizeExpandFill);
  _list = _scroll->add_child(std::move(list));
}

void PopupMenu::_changed() {
  _list->update_minimum_size();
  _list->queue_redraw();
}

void PopupMenu::add_item(std::string text, int id) {
  // A negative id becomes the item's index, as the size is read before the push. Ids are not
  // checked for duplicates; get_item_index returns the first match.
  _items.push_back({std::move(text), id < 0 ? int(_items.size()) : id, false});
  _changed();
}

void PopupMenu::set_item_text(int index, std::string text) {
  if (index < 0 || index >= get_item_count()) return;
  _items[size_t(index)].text = std::move(text);
  _changed();
}

void PopupMenu::set_item_disabled(int index, bool disabled) {
  if (index < 0 || index >= get_item_count()) return;
  _items[size_t(index)].disabled = disabled;
  _changed();
}

void PopupMenu::set_item_id(int index, int id) {
  if (index < 0 || index >= get_item_count()) return;
  _items[size_t(index)].id = id;
}

const std::string& PopupMenu::get_item_text(int index) const {
  static const std::string kEmpty;
  return index >= 0 && index < get_item_count() ? _items[size_t(index)].text : kEmpty;
}

int PopupMenu::get_item_id(int index) const {
  return index >= 0 && index < get_item_count() ? _items[size_t(index)].id : -1;
}

bool PopupMenu::is_item_disabled(int index) const {
  return index >= 0 && index < get_item_count() && _items[size_t(index)].disabled;
}

int PopupMenu::get_item_index(int id) const {
  for (size_t i = 0; i < _items.size(); ++i)
    if (_items[i].id == id) return int(i);
  return -1;
}

void PopupMenu::clear() {
  _items.clear();
  _current = -1;
  _changed();
}

// Takes the index unchecked; -1 highlights no row. The caller keeps it in range, as popup_for
// scrolls by it.
void PopupMenu::set_current_index(int index) {
  _current = index;
  _list->queue_redraw();
}

Vector2 PopupMenu::get_content_minimum_size() const {
  return _list->get_combined_minimum_size();
}

void PopupMenu::_activate(int index) {
  if (index < 0 || index >= get_item_count() || _items[size_t(index)].disabled) return;
  // The id is copied before hide() and the handlers run, since they may change the items.
  const int id = _items[size_t(index)].id;
  // A handler may delete this menu, so the weak reference is tested before each emit.
  Weak<PopupMenu> alive(this);
  hide();
  if (alive) id_pressed.emit(id);
  if (alive) index_pressed.emit(index);
}

void PopupMenu::popup_for(const Rect2& anchor) {
  Vector2 screen{720, 1280};
  if (Gui* g = Gui::find(get_tree())) screen = g->get_viewport_size();
  StyleBox* panel = get_panel()->get_theme_stylebox("panel");
  Vector2 frame = panel ? panel->get_minimum_size() : Vector2();
  Vector2 content = get_content_minimum_size();
  const float gap = 8;
  float width = std::max(anchor.size.x, content.x + frame.x);
  // Caps the height at 60% of the screen, 768 of 1280; a longer list scrolls.
  float height = std::min(content.y + frame.y, std::floor(screen.y * 0.6f));
  // The inner max keeps the upper bound from falling under 8 when the pop-up is wider than the
  // screen, as std::clamp needs ordered bounds.
  float x = std::clamp(anchor.position.x, 8.0f, std::max(8.0f, screen.x - width - 8));
  float below = anchor.end().y + gap;
  // Goes below the anchor if it fits, else above, but not higher than 8. On a 1280 screen, an
  // anchor at y 1000 with height 60 and a pop-up of 300 would end at 1368, so it opens at 1000 - 8
  // - 300 = 692.
  float y =
      below + height <= screen.y - 8 ? below : std::max(8.0f, anchor.position.y - gap - height);
  // The scroll area gets the height left inside the panel's frame.
  _scroll->set_custom_minimum_size({0, height - frame.y});
  popup({x, y, width, height});
  if (_current >= 0) {
    // Uses the same row step as drawing and hit testing, so the current row's top is the scroll
    // target: step 44 and index 10 give 440.
    const float step = _list->item_height() + float(_list->get_theme_constant("v_separation"));
    _scroll->set_v_scroll(step * float(_current));
  }
}

}  // namespace engine

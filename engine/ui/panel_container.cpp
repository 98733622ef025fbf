/*
 * Wraps children in a themed frame. The same "panel" style box adds to the minimum size, insets
 * the child rect and is drawn over the full size, so the three stay in step.
 */
#include "engine/ui/panel_container.h"

#include <algorithm>
#include <typeinfo>

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"

namespace engine {

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
}

Vector2 PanelContainer::get_minimum_size() const {
  Vector2 m;
  for_each_sortable([&](Control* c) {
    Vector2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  });
  // Without a style box the children's largest minimum is used alone, and _sort_children gives
  // them the full rect.
  if (StyleBox* s = get_theme_stylebox("panel")) m += s->get_minimum_size();
  return m;
}

void PanelContainer::_sort_children() {
  Rect2 r{{}, get_size()};
  if (StyleBox* s = get_theme_stylebox("panel")) r = s->get_content_rect(r);
  for_each_sortable([&](Control* c) { fit_child_in_rect(c, r); });
}

void PanelContainer::_draw(Canvas& canvas) {
  draw_style_box(canvas, "panel", Rect2({}, get_size()));
}

bool PanelContainer::get_opaque_rect(Rect2& rect) const {
  return typeid(*this) == typeid(PanelContainer) && style_box_opaque_rect("panel", rect);
}

}  // namespace engine

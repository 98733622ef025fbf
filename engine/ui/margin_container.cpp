/*
 * Insets every sortable child by four theme constants. The minimum size and the child rect both
 * come from get_margin, so the space asked for matches the space taken off at layout.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by Side, so the order must follow the enum's values.
constexpr const char* kNames[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
}

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

void MarginContainer::set_margin(Side side, int margin) {
  add_theme_constant_override(kNames[side], margin);
}

void MarginContainer::set_margin_all(int margin) {
  for (int s = 0; s < 4; ++s) set_margin(Side(s), margin);
}

int MarginContainer::get_margin(Side side) const {
  return get_theme_constant(kNames[side]);
}

Vector2 MarginContainer::get_minimum_size() const {
  Vector2 m;
  // Children share one rect, so the largest need per axis counts: 50x20 and 30x40 give 50x40
  // before margins.
  for_each_sortable([&](Control* c) {
    Vector2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  });
  return m + Vector2(float(get_margin(kSideLeft) + get_margin(kSideRight)),
                     float(get_margin(kSideTop) + get_margin(kSideBottom)));
}

void MarginContainer::_sort_children() {
  const float l = float(get_margin(kSideLeft)), t = float(get_margin(kSideTop));
  const Vector2 size =
      get_size() - Vector2(l + float(get_margin(kSideRight)), t + float(get_margin(kSideBottom)));
  for_each_sortable([&](Control* c) { fit_child_in_rect(c, Rect2({l, t}, size)); });
}

}  // namespace engine

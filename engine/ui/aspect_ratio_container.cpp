/*
 * Lays each sortable child out in a rectangle of the set ratio inside the container. The setters
 * only store a value and ask for a sort. The sort then reads the stored settings and the
 * container's size, so several changes before it need no order among them.
 */
#include "engine/ui/aspect_ratio_container.h"

#include <algorithm>

namespace engine {

AspectRatioContainer::AspectRatioContainer(std::string name) : Container(std::move(name)) {}

void AspectRatioContainer::set_ratio(float ratio) {
  if (ratio == _ratio) return;
  _ratio = ratio;
  queue_sort();
}

void AspectRatioContainer::set_stretch_mode(AspectStretch mode) {
  _mode = mode;
  queue_sort();
}

void AspectRatioContainer::set_alignment_horizontal(BoxAlignment a) {
  _h_align = a;
  queue_sort();
}

void AspectRatioContainer::set_alignment_vertical(BoxAlignment a) {
  _v_align = a;
  queue_sort();
}

// Children share the same area instead of queuing along an axis, so width and height take separate
// maximums: 100x20 and 40x60 give 100x60.
Vector2 AspectRatioContainer::get_minimum_size() const {
  Vector2 m;
  for_each_sortable([&](Control* c) {
    Vector2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  });
  return m;
}

void AspectRatioContainer::_sort_children() {
  const Vector2 size = get_size();
  for_each_sortable([&](Control* c) {
    c->_set_rect_from_layout(layout::aspect_child_rect(size, c->get_combined_minimum_size(), _ratio,
                                                       _mode, _h_align, _v_align));
  });
}

}  // namespace engine

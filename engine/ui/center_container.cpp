/*
 * Centres each visible child at its combined minimum size, either in the container or on its
 * top-left corner.
 */
#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

namespace engine {

CenterContainer::CenterContainer(std::string name) : Container(std::move(name)) {}

void CenterContainer::set_use_top_left(bool on) {
  if (on == _use_top_left) return;
  _use_top_left = on;
  update_minimum_size();
  queue_sort();
}

Vector2 CenterContainer::get_minimum_size() const {
  // Children centred on the corner hang outside anyway, so they ask for no room.
  if (_use_top_left) return {};
  Vector2 m;
  for_each_sortable([&](Control* c) {
    Vector2 cm = c->get_combined_minimum_size();
    m = {std::max(m.x, cm.x), std::max(m.y, cm.y)};
  });
  return m;
}

void CenterContainer::_sort_children() {
  const Vector2 size = get_size();
  for_each_sortable([&](Control* c) {
    // Flooring keeps whole pixels: a 50 wide child in 101 lands at 25, or at -25 with
    // use_top_left.
    Vector2 m = c->get_combined_minimum_size();
    // With use_top_left the children are centred on the container's top-left corner.
    Vector2 pos = _use_top_left ? (m * -0.5f).floor() : ((size - m) * 0.5f).floor();
    c->_set_rect_from_layout({pos, m});
  });
}

}  // namespace engine

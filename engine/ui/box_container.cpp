/*
 * Places the sortable children one after another along one axis and gives each the container's
 * full extent on the other. The minimum size and the sort read the same child minimums and the
 * same "separation" constant, so what is asked for matches what is laid out.
 */
#include "engine/ui/box_container.h"

#include <algorithm>

namespace engine {

BoxContainer::BoxContainer(bool vertical, std::string name)
    : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_vertical(bool vertical) {
  if (vertical == _vertical) return;
  _vertical = vertical;
  // Swapping the axes changes the minimum size as well, whereas alignment only moves children
  // within the space there is.
  update_minimum_size();
  queue_sort();
}

void BoxContainer::set_alignment(BoxAlignment alignment) {
  if (alignment == _alignment) return;
  _alignment = alignment;
  queue_sort();
}

Vector2 BoxContainer::get_minimum_size() const {
  const float sep = float(get_theme_constant("separation"));
  float along = 0, across = 0;
  int n = 0;
  for_each_sortable([&](Control* c) {
    Vector2 m = c->get_combined_minimum_size();
    along += _vertical ? m.y : m.x;
    across = std::max(across, _vertical ? m.x : m.y);
    ++n;
  });
  // Gaps lie only between children: 30, 40 and 50 with a separation of 10 need 120 + 20 = 140.
  if (n > 1) along += sep * float(n - 1);
  return _vertical ? Vector2{across, along} : Vector2{along, across};
}

void BoxContainer::_sort_children() {
  _kids.clear();
  _items.clear();
  for_each_sortable([&](Control* c) {
    Vector2 m = c->get_combined_minimum_size();
    int flags = _vertical ? c->get_v_size_flags() : c->get_h_size_flags();
    _kids.push_back(c);
    _items.push_back({_vertical ? m.y : m.x, (flags & kSizeExpand) != 0, c->get_stretch_ratio()});
  });
  // Index i means the same child in all four arrays, so they must stay equally long.
  _pos.resize(_items.size());
  _len.resize(_items.size());
  const Vector2 size = get_size();
  layout::box_distribute(_items, _vertical ? size.y : size.x,
                         float(get_theme_constant("separation")), _alignment, _pos, _len);
  for (size_t i = 0; i < _kids.size(); ++i) {
    Rect2 cell =
        _vertical ? Rect2(0, _pos[i], size.x, _len[i]) : Rect2(_pos[i], 0, _len[i], size.y);
    fit_child_in_rect(_kids[i], cell);
  }
  _kids.clear();
}

}  // namespace engine

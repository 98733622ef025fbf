/*
 * Wraps children into lines, with the line arithmetic left to the layout helpers. Both the minimum
 * size and the placing start from _gather, which refills the shared scratch lists. After placing,
 * a changed height asks for a new minimum size.
 */
#include "engine/ui/flow_container.h"

#include <algorithm>

namespace engine {

FlowContainer::FlowContainer(std::string name) : Container(std::move(name)) {}

void FlowContainer::set_alignment(BoxAlignment alignment) {
  if (alignment == _alignment) return;
  _alignment = alignment;
  queue_sort();
}

void FlowContainer::_gather() const {
  _items.clear();
  _kids.clear();
  for_each_sortable([&](Control* c) {
    _kids.push_back(c);
    _items.push_back({c->get_combined_minimum_size(), c->get_h_size_flags(), c->get_v_size_flags(),
                      c->get_stretch_ratio()});
  });
}

Vector2 FlowContainer::get_minimum_size() const {
  _gather();
  float w = 0;
  for (const auto& it : _items) w = std::max(w, it.min.x);
  // Measures at no less than the widest child: at width 0 with children 40 and 60 wide, the lines
  // are computed for 60.
  const float width = std::max(get_size().x, w);
  float h = layout::flow_height(_items, width, float(get_theme_constant("h_separation")),
                                float(get_theme_constant("v_separation")));
  _kids.clear();
  return {w, h};
}

void FlowContainer::_sort_children() {
  _gather();
  _rects.resize(_items.size());
  const float hs = float(get_theme_constant("h_separation"));
  const float vs = float(get_theme_constant("v_separation"));
  layout::flow_layout(_items, get_size().x, hs, vs, _alignment, _rects);
  // Copied because placing a child may measure this container again, and get_minimum_size empties
  // _kids.
  std::vector<Control*> kids = _kids;
  for (size_t i = 0; i < kids.size(); ++i) kids[i]->_set_rect_from_layout(_rects[i]);
  // The lines depend on the width: a new width may need a new minimum height.
  float h = layout::flow_height(_items, get_size().x, hs, vs);
  // Asking on every sort could keep the layout from settling; the initial -1 lets the first height
  // through.
  if (h != _last_height) {
    _last_height = h;
    update_minimum_size();
  }
}

}  // namespace engine

/*
 * Measures children into per-column and per-row minimums, then turns those into cell positions and
 * lengths. Both get_minimum_size and _sort_children start with _measure, which rewrites the shared
 * scratch vectors, so results of one call do not outlast the next.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <numeric>

namespace engine {

GridContainer::GridContainer(std::string name) : Container(std::move(name)) {}

void GridContainer::set_columns(int columns) {
  columns = std::max(1, columns);
  if (columns == _columns) return;
  _columns = columns;
  update_minimum_size();
  queue_sort();
}

void GridContainer::_measure() const {
  _kids.clear();
  for_each_sortable([&](Control* c) { _kids.push_back(c); });
  // Unused columns are dropped: 5 columns with 2 children measure as 2. With no children the count
  // is still 1, which keeps the division below valid.
  const size_t cols = size_t(std::min<int>(_columns, std::max<int>(1, int(_kids.size()))));
  // Rounds up, so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
  // rows.
  const size_t rows = (_kids.size() + cols - 1) / cols;
  _col_min.assign(cols, 0);
  _row_min.assign(rows, 0);
  _col_expand.assign(cols, 0);
  _row_expand.assign(rows, 0);
  for (size_t i = 0; i < _kids.size(); ++i) {
    // Fills row by row: with 3 columns, child 4 lands in column 1, row 1, both counted from 0.
    const size_t c = i % cols, r = i / cols;
    Vector2 m = _kids[i]->get_combined_minimum_size();
    _col_min[c] = std::max(_col_min[c], m.x);
    _row_min[r] = std::max(_row_min[r], m.y);
    // One expanding child is enough to make its whole column expand.
    if (_kids[i]->get_h_size_flags() & kSizeExpand) _col_expand[c] = 1;
    if (_kids[i]->get_v_size_flags() & kSizeExpand) _row_expand[r] = 1;
  }
}

Vector2 GridContainer::get_minimum_size() const {
  _measure();
  // Must come before the separations: with no rows, size() - 1 would wrap around to a huge
  // unsigned value.
  if (_kids.empty()) return {};
  const float hs = float(get_theme_constant("h_separation"));
  const float vs = float(get_theme_constant("v_separation"));
  float w =
      std::accumulate(_col_min.begin(), _col_min.end(), 0.0f) + hs * float(_col_min.size() - 1);
  float h =
      std::accumulate(_row_min.begin(), _row_min.end(), 0.0f) + vs * float(_row_min.size() - 1);
  _kids.clear();
  return {w, h};
}

void GridContainer::_sort_children() {
  _measure();
  if (_kids.empty()) return;
  const Vector2 size = get_size();
  _col_pos.resize(_col_min.size());
  _col_len.resize(_col_min.size());
  _row_pos.resize(_row_min.size());
  _row_len.resize(_row_min.size());
  layout::grid_lines(_col_min, _col_expand, size.x, float(get_theme_constant("h_separation")),
                     _col_pos, _col_len);
  layout::grid_lines(_row_min, _row_expand, size.y, float(get_theme_constant("v_separation")),
                     _row_pos, _row_len);
  // Taken before placing, since a nested _measure rewrites _col_min.
  const size_t cols = _col_min.size();
  // Copy: placing a child may measure this grid again (through minimum sizes).
  std::vector<Control*> kids = _kids;
  for (size_t i = 0; i < kids.size(); ++i) {
    const size_t c = i % cols, r = i / cols;
    fit_child_in_rect(kids[i], Rect2(_col_pos[c], _row_pos[r], _col_len[c], _row_len[r]));
  }
}

}  // namespace engine

/*
 * Keeps the points sorted by x, which both samplers rely on to find the segment around an x by
 * binary search. Edits that can change a neighbour's slope pass through _update_linear_tangents,
 * which also marks the baked table stale; the remaining edits mark it themselves. sample evaluates
 * the cubic directly, while sample_baked rebuilds the table when it is stale and then interpolates
 * in it. That rebuild writes mutable members from a const method without a lock, so concurrent
 * sampling of one curve needs outside synchronisation.
 */
#include "engine/render/curve.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

// Logs a bad index and returns false, so callers turn it into a no-op, a zero value or -1.
bool Curve::_valid(int index) const {
  if (index >= 0 && index < get_point_count()) return true;
  log_error("Curve point index out of range: %d", index);
  return false;
}

int Curve::add_point(Vector2 position, float left_tangent, float right_tangent,
                     TangentMode left_mode, TangentMode right_mode) {
  Point p{position, left_tangent, right_tangent, left_mode, right_mode};
  // upper_bound places a point after those with the same x: adding x = 1 to points at 0, 1, 1, 2
  // gives index 3.
  auto it = std::upper_bound(_points.begin(), _points.end(), position.x,
                             [](float x, const Point& q) { return x < q.position.x; });
  int index = int(it - _points.begin());
  _points.insert(it, p);
  _update_linear_tangents();
  return index;
}

void Curve::remove_point(int index) {
  if (!_valid(index)) return;
  _points.erase(_points.begin() + index);
  _update_linear_tangents();
}

void Curve::clear_points() {
  _points.clear();
  _baked_dirty = true;
}

Vector2 Curve::get_point_position(int index) const {
  return _valid(index) ? _points[index].position : Vector2{};
}

void Curve::set_point_value(int index, float y) {
  // Changing y cannot break the sort order, so the point stays in place; only the slopes towards
  // it need refreshing.
  if (!_valid(index)) return;
  _points[index].position.y = y;
  _update_linear_tangents();
}

int Curve::set_point_offset(int index, float x) {
  if (!_valid(index)) return -1;
  // The point is taken out and inserted again to restore the order, so indices of other points may
  // shift. add_point then refreshes the tangents and the stale mark.
  Point p = _points[index];
  _points.erase(_points.begin() + index);
  p.position.x = x;
  return add_point(p.position, p.left_tangent, p.right_tangent, p.left_mode, p.right_mode);
}

void Curve::set_point_left_tangent(int index, float t) {
  if (!_valid(index)) return;
  _points[index].left_tangent = t;
  // Setting a tangent by hand makes it free; left linear, the next update would overwrite the
  // value.
  _points[index].left_mode = TangentMode::kFree;
  _baked_dirty = true;
}

void Curve::set_point_right_tangent(int index, float t) {
  if (!_valid(index)) return;
  _points[index].right_tangent = t;
  _points[index].right_mode = TangentMode::kFree;
  _baked_dirty = true;
}

float Curve::get_point_left_tangent(int index) const {
  return _valid(index) ? _points[index].left_tangent : 0.0f;
}

float Curve::get_point_right_tangent(int index) const {
  return _valid(index) ? _points[index].right_tangent : 0.0f;
}

void Curve::set_point_left_mode(int index, TangentMode mode) {
  if (!_valid(index)) return;
  _points[index].left_mode = mode;
  _update_linear_tangents();
}

void Curve::set_point_right_mode(int index, TangentMode mode) {
  if (!_valid(index)) return;
  _points[index].right_mode = mode;
  _update_linear_tangents();
}

// A linear tangent is the slope to the neighbour on its side: from (0, 0) to (2, 1) it is 0.5.
// When both tangents facing a segment are linear, the cubic reduces to a straight line. Neighbours
// at the same x give 0 instead of a division by zero. The outer sides of the end points have no
// neighbour and keep their value, which sampling does not read.
void Curve::_update_linear_tangents() {
  size_t n = _points.size();
  for (size_t i = 0; i < n; ++i) {
    Point& p = _points[i];
    if (p.left_mode == TangentMode::kLinear && i > 0) {
      Vector2 d = p.position - _points[i - 1].position;
      p.left_tangent = d.x != 0 ? d.y / d.x : 0.0f;
    }
    if (p.right_mode == TangentMode::kLinear && i + 1 < n) {
      Vector2 d = _points[i + 1].position - p.position;
      p.right_tangent = d.x != 0 ? d.y / d.x : 0.0f;
    }
  }
  _baked_dirty = true;
}

float Curve::sample(float x) const {
  if (_points.empty()) return 0;
  if (x <= _points.front().position.x) return _points.front().position.y;
  if (x >= _points.back().position.x) return _points.back().position.y;
  // The two returns above leave x strictly between the ends, so the first point beyond x exists
  // and has a predecessor.
  auto it = std::upper_bound(_points.begin(), _points.end(), x,
                             [](float v, const Point& q) { return v < q.position.x; });
  const Point& b = *it;
  const Point& a = *(it - 1);
  float d = b.position.x - a.position.x;
  if (d <= 0) return b.position.y;
  float t = (x - a.position.x) / d;
  float t2 = t * t, t3 = t2 * t;
  // Hermite basis; tangents are slopes (dy/dx), so they scale with the segment's width.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  // Between (0, 0) and (2, 1) with flat tangents, x = 0.5 gives t = 0.25 and h01 = 0.15625, which
  // is also the result.
  return h00 * a.position.y + h10 * d * a.right_tangent + h01 * b.position.y +
         h11 * d * b.left_tangent;
}

void Curve::set_bake_resolution(int n) {
  // At least one step is needed, as sample_baked divides by this number and reads entry i + 1.
  _bake_resolution = std::clamp(n, 2, 4096);
  _baked_dirty = true;
}

float Curve::sample_baked(float x) const {
  if (_points.empty()) return 0;
  float x0 = _points.front().position.x, x1 = _points.back().position.x;
  // Also catches curves whose points share one x, which would make the division by x1 - x0 below
  // fail.
  if (x <= x0 || x1 <= x0) return sample(x);
  if (x >= x1) return _points.back().position.y;
  if (_baked_dirty) {
    // One entry more than there are steps, so both ends of the range are in the table.
    _baked.resize(_bake_resolution + 1);
    for (int i = 0; i <= _bake_resolution; ++i)
      _baked[i] = sample(x0 + (x1 - x0) * float(i) / float(_bake_resolution));
    _baked_dirty = false;
  }
  float f = (x - x0) / (x1 - x0) * float(_bake_resolution);
  // Rounding can bring f up to the resolution itself; the cap keeps i + 1 inside the table. With
  // 100 steps over x from 0 to 2, x = 0.51 gives f = 25.5, halfway between entries 25 and 26.
  int i = std::min(int(f), _bake_resolution - 1);
  float t = f - float(i);
  return _baked[i] + (_baked[i + 1] - _baked[i]) * t;
}

}  // namespace engine

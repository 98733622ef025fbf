/*
 * Stores Bezier control points and answers distance queries from a polyline baked at even arc
 * spacing. Edits only bump the version and flag the cache through _edited(); the next baked query
 * rebuilds it in _bake(). _baked and _distances are parallel arrays, and _locate() turns an offset
 * into a segment and fraction for the sampling methods. sample() bypasses the cache and evaluates
 * the curve itself.
 */
#include "engine/scene2d/curve_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
Vector2 bezier(Vector2 p0, Vector2 c0, Vector2 c1, Vector2 p1, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) + p1 * (t * t * t);
}
}  // namespace

void Curve2D::add_point(Vector2 position, Vector2 in, Vector2 out, int index) {
  const Point p{position, in, out};
  // An index at or past the end appends too, rather than being reported as an error.
  if (index < 0 || index >= int(_points.size()))
    _points.push_back(p);
  else
    _points.insert(_points.begin() + index, p);
  _edited();
}

void Curve2D::remove_point(int index) {
  if (!_valid(index)) {
    log_error("Curve2D: no point %d to remove", index);
    return;
  }
  _points.erase(_points.begin() + index);
  _edited();
}

void Curve2D::clear_points() {
  if (_points.empty()) return;
  _points.clear();
  _edited();
}

void Curve2D::set_point_position(int index, Vector2 position) {
  if (!_valid(index)) return log_error("Curve2D: no point %d", index);
  _points[size_t(index)].position = position;
  _edited();
}

Vector2 Curve2D::get_point_position(int index) const {
  return _valid(index) ? _points[size_t(index)].position : Vector2{};
}

void Curve2D::set_point_in(int index, Vector2 in) {
  if (!_valid(index)) return log_error("Curve2D: no point %d", index);
  _points[size_t(index)].in = in;
  _edited();
}

Vector2 Curve2D::get_point_in(int index) const {
  return _valid(index) ? _points[size_t(index)].in : Vector2{};
}

void Curve2D::set_point_out(int index, Vector2 out) {
  if (!_valid(index)) return log_error("Curve2D: no point %d", index);
  _points[size_t(index)].out = out;
  _edited();
}

Vector2 Curve2D::get_point_out(int index) const {
  return _valid(index) ? _points[size_t(index)].out : Vector2{};
}

void Curve2D::set_bake_interval(float interval) {
  // Written as a negation so that NaN is rejected as well.
  if (!(interval > 0)) {
    log_error("Curve2D: bake interval %f must be positive; keeping %f", interval, _interval);
    return;
  }
  interval = std::max(interval, 0.01f);
  if (interval == _interval) return;
  _interval = interval;
  _edited();
}

void Curve2D::_edited() {
  ++_version;
  _dirty = true;
}

Vector2 Curve2D::sample(int index, float t) const {
  if (_points.empty()) return {};
  if (index < 0) return _points.front().position;
  // The last point starts no segment, so its index and anything above give the end of the curve.
  if (index >= int(_points.size()) - 1) return _points.back().position;
  const Point& a = _points[size_t(index)];
  const Point& b = _points[size_t(index) + 1];
  return bezier(a.position, a.position + a.out, b.position + b.in, b.position,
                std::clamp(t, 0.f, 1.f));
}

void Curve2D::_bake() const {
  _dirty = false;
  _baked.clear();
  _distances.clear();
  if (_points.empty()) return;
  _baked.push_back(_points.front().position);
  _distances.push_back(0);
  // Walks a fine subdivision of each segment and drops a point every `_interval` of arc.
  float since = 0;  // arc walked since the last baked point
  for (size_t s = 0; s + 1 < _points.size(); ++s) {
    const Point& a = _points[s];
    const Point& b = _points[s + 1];
    const Vector2 c0 = a.position + a.out, c1 = b.position + b.in;
    // The control polygon is never shorter than the curve, so steps average at most an eighth of
    // the interval. A hull of 100 at interval 5 gives 160 steps.
    const float hull = a.position.distance_to(c0) + c0.distance_to(c1) + c1.distance_to(b.position);
    const int steps = std::clamp(int(std::ceil(hull / _interval * 8)), 1, 1 << 20);
    Vector2 prev = a.position;
    for (int i = 1; i <= steps; ++i) {
      // The last step takes the stored end point, so rounding leaves no gap between segments.
      const Vector2 cur =
          i == steps ? b.position : bezier(a.position, c0, c1, b.position, float(i) / float(steps));
      float step = prev.distance_to(cur);
      Vector2 from = prev;
      // One step may cross several intervals. With interval 5, since 3 and step 4, the point lands
      // 2 along, halfway, and the remaining 2 carry over, also into the next segment.
      while (since + step >= _interval && step > 0) {
        const float need = _interval - since;
        const Vector2 p = from.lerp(cur, need / step);
        // Must come before the point is pushed, because the current size is the new point's index.
        // Multiplying avoids the drift of a running sum.
        _distances.push_back(float(_baked.size()) * _interval);
        _baked.push_back(p);
        step -= need;
        from = p;
        since = 0;
      }
      since += step;
      prev = cur;
    }
  }
  const Vector2 end = _points.back().position;
  // An arc of 12 at interval 5 gets distances 0, 5, 10 and 12. A lone control point is stored
  // twice, with length 0.
  if (_baked.size() == 1 || since > 1e-4f) {
    _distances.push_back(_distances.back() + since);
    _baked.push_back(end);
  } else {
    _baked.back() = end;  // the last interval ended on the end, up to rounding
  }
}

float Curve2D::get_baked_length() const {
  if (_dirty) _bake();
  return _distances.empty() ? 0 : _distances.back();
}

// The span views the cache, so it holds only until a query after an edit rebuilds it.
std::span<const Vector2> Curve2D::get_baked_points() const {
  if (_dirty) _bake();
  return _baked;
}

size_t Curve2D::_locate(float offset, float& t) const {
  if (_dirty) _bake();
  t = 0;
  if (_baked.size() < 2) return 0;
  // Also catches NaN. With the end check below, this keeps the conversion to an index in range.
  if (!(offset > 0)) return 0;
  if (offset >= _distances.back()) {
    t = 1;
    return _baked.size() - 2;
  }
  // Points lie every interval of arc, so the index is known up to rounding.
  const size_t last = _baked.size() - 2;
  // For distances 0, 5, 10 and 12, offset 11 gives index 2 and a fraction of 0.5. The loops
  // correct an index that rounding put on the wrong side of a point.
  size_t i = std::min(size_t(offset / _interval), last);
  while (i < last && _distances[i + 1] <= offset) ++i;
  while (i > 0 && _distances[i] > offset) --i;
  const float span = _distances[i + 1] - _distances[i];
  t = span > 0 ? (offset - _distances[i]) / span : 0;
  return i;
}

Vector2 Curve2D::sample_baked(float offset) const {
  float t;
  // Must run before _baked is read, since it refreshes a stale bake.
  const size_t i = _locate(offset, t);
  if (_baked.empty()) return {};
  if (_baked.size() == 1) return _baked[0];
  return _baked[i].lerp(_baked[i + 1], t);
}

Vector2 Curve2D::sample_baked_direction(float offset) const {
  return sample_baked_with_rotation(offset).x;
}

Transform2D Curve2D::sample_baked_with_rotation(float offset) const {
  float t;
  const size_t i = _locate(offset, t);
  if (_baked.size() < 2) return {{1, 0}, {0, 1}, _baked.empty() ? Vector2{} : _baked[0]};
  const Vector2 d = _baked[i + 1] - _baked[i];
  // Coincident neighbours have no direction, so the x axis stands in.
  const Vector2 x = d.length_squared() > 0 ? d.normalized() : Vector2{1, 0};
  return {x, {-x.y, x.x}, _baked[i].lerp(_baked[i + 1], t)};
}

}  // namespace engine

#pragma once
// A 2D curve of cubic Bezier segments: points with in and out handles (relative to the point).
// Sampling works on a baked polyline of points `bake_interval` apart along the arc (the last
// may be closer), linear between them; the baked length is the arc's. The bake is cached and
// redone only after an edit, so sampling allocates nothing and finds its point in O(1).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/io/resource_loader.h"

namespace engine {

class Curve2D : public Resource {
 public:
  // Appends (index < 0) or inserts a point; handles are relative to `position`.
  void add_point(Vector2 position, Vector2 in = {}, Vector2 out = {}, int index = -1);
  void remove_point(int index);
  void clear_points();
  int get_point_count() const { return int(_points.size()); }
  void set_point_position(int index, Vector2 position);
  Vector2 get_point_position(int index) const;
  void set_point_in(int index, Vector2 in);
  Vector2 get_point_in(int index) const;
  void set_point_out(int index, Vector2 out);
  Vector2 get_point_out(int index) const;

  // The spacing of baked points in px (at least 0.01; default 5).
  void set_bake_interval(float interval);
  float get_bake_interval() const { return _interval; }

  float get_baked_length() const;
  std::span<const Vector2> get_baked_points() const;
  // The point at `offset` px along the curve (clamped to the ends).
  Vector2 sample_baked(float offset) const;
  // The unit direction of travel at `offset`; (1, 0) for a curve of fewer than two points.
  Vector2 sample_baked_direction(float offset) const;
  // Both at once: origin at the point, x along the direction of travel, y to its right.
  Transform2D sample_baked_with_rotation(float offset) const;
  // The exact Bezier point of segment `index` at t in [0, 1].
  Vector2 sample(int index, float t) const;

  // Counts edits, so users can tell when to place things again.
  uint64_t get_version() const { return _version; }

 private:
  struct Point {
    Vector2 position, in, out;
  };
  bool _valid(int index) const { return index >= 0 && index < int(_points.size()); }
  void _edited();
  void _bake() const;
  // The baked segment holding `offset`, and the fraction along it.
  size_t _locate(float offset, float& t) const;

  std::vector<Point> _points;
  float _interval = 5;
  uint64_t _version = 0;
  mutable bool _dirty = true;
  mutable std::vector<Vector2> _baked;
  mutable std::vector<float> _distances;  // along the arc to each baked point
};

}  // namespace engine

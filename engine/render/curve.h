#pragma once
// A 1D curve: points (x, y) with left and right tangents, sampled with cubic Hermite segments.
// Used for particle sizes over life, easing tables and the like.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Curve : public RefCounted {
 public:
  // Free: the tangent is as set. Linear: it follows the straight line to the neighbour.
  enum class TangentMode { kFree, kLinear };
  struct Point {
    Vector2 position;
    float left_tangent = 0, right_tangent = 0;
    TangentMode left_mode = TangentMode::kFree, right_mode = TangentMode::kFree;
  };

  // Returns the point's index (points stay sorted by x).
  int add_point(Vector2 position, float left_tangent = 0, float right_tangent = 0,
                TangentMode left_mode = TangentMode::kFree,
                TangentMode right_mode = TangentMode::kFree);
  void remove_point(int index);
  void clear_points();
  int get_point_count() const { return int(_points.size()); }
  const std::vector<Point>& points() const { return _points; }

  Vector2 get_point_position(int index) const;
  void set_point_value(int index, float y);
  // Moves the point along x; returns its new index.
  int set_point_offset(int index, float x);
  void set_point_left_tangent(int index, float tangent);
  void set_point_right_tangent(int index, float tangent);
  float get_point_left_tangent(int index) const;
  float get_point_right_tangent(int index) const;
  void set_point_left_mode(int index, TangentMode mode);
  void set_point_right_mode(int index, TangentMode mode);

  void set_min_value(float v) { _min_value = v; }
  void set_max_value(float v) { _max_value = v; }
  float get_min_value() const { return _min_value; }
  float get_max_value() const { return _max_value; }
  // The x range the curve is meant for (a clock running from min to max); points may lie
  // anywhere, samples outside the points take the end values.
  void set_min_domain(float x) { _min_domain = x; }
  void set_max_domain(float x) { _max_domain = x; }
  float get_min_domain() const { return _min_domain; }
  float get_max_domain() const { return _max_domain; }

  // y at x; the end values outside the points; 0 without points.
  float sample(float x) const;
  // The same from a table baked on first use (per-frame sampling of many particles).
  float sample_baked(float x) const;
  void set_bake_resolution(int n);

 private:
  bool _valid(int index) const;
  void _update_linear_tangents();
  std::vector<Point> _points;
  float _min_value = 0, _max_value = 1;
  float _min_domain = 0, _max_domain = 1;
  int _bake_resolution = 100;
  mutable std::vector<float> _baked;
  mutable bool _baked_dirty = true;
};

}  // namespace engine

#pragma once
// Colour stops at offsets in [0, 1], kept sorted by offset and sampled at any fraction.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Gradient : public RefCounted {
 public:
  enum class Interpolation { kLinear, kConstant };
  struct Point {
    float offset = 0;
    Color color;
  };

  // Black at 0 to white at 1.
  Gradient();
  Gradient(std::vector<float> offsets, std::vector<Color> colors);

  int get_point_count() const { return int(_points.size()); }
  // Index-based access is by sorted position; out-of-range indices log and do nothing (or give
  // black / 0).
  void add_point(float offset, Color color);
  void remove_point(int index);
  void set_offset(int index, float offset);
  float get_offset(int index) const;
  void set_color(int index, Color color);
  Color get_color(int index) const;
  // Replace all points; the shorter list decides the count.
  void set_offsets(const std::vector<float>& offsets);
  void set_colors(const std::vector<Color>& colors);
  std::vector<float> get_offsets() const;
  std::vector<Color> get_colors() const;
  const std::vector<Point>& points() const { return _points; }

  void set_interpolation_mode(Interpolation m) { _interpolation = m; }
  Interpolation get_interpolation_mode() const { return _interpolation; }

  // Colour at `offset`; clamps outside the first and last stop; transparent black when empty.
  Color sample(float offset) const;

 private:
  void _sort();
  std::vector<Point> _points;
  Interpolation _interpolation = Interpolation::kLinear;
};

}  // namespace engine

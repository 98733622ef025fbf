#pragma once
// A polyline of a given width and colour (or a gradient along its length), with simple joints
// and caps.
#include <memory>
#include <vector>

#include "engine/scene2d/node_2d.h"

namespace engine {

class Gradient;

class Line2D : public Node2D {
 public:
  enum class JointMode { kSharp, kBevel, kRound };
  enum class CapMode { kNone, kBox, kRound };

  Line2D() = default;
  explicit Line2D(std::string name) : Node2D(std::move(name)) {}

  void set_points(std::vector<Vector2> points);
  const std::vector<Vector2>& get_points() const { return _points; }
  void add_point(Vector2 point, int at = -1);
  void set_point_position(int index, Vector2 point);
  void remove_point(int index);
  void clear_points();
  int get_point_count() const { return int(_points.size()); }

  void set_width(float width);
  float get_width() const { return _width; }
  void set_default_color(Color color);
  Color get_default_color() const { return _color; }
  // Colours along the line by length fraction, instead of the default colour.
  void set_gradient(std::shared_ptr<Gradient> gradient);
  const std::shared_ptr<Gradient>& get_gradient() const { return _gradient; }
  void set_closed(bool closed);
  bool is_closed() const { return _closed; }
  void set_joint_mode(JointMode mode);
  JointMode get_joint_mode() const { return _joint; }
  void set_begin_cap_mode(CapMode mode);
  CapMode get_begin_cap_mode() const { return _begin_cap; }
  void set_end_cap_mode(CapMode mode);
  CapMode get_end_cap_mode() const { return _end_cap; }
  void set_antialiased(bool on);
  bool is_antialiased() const { return _antialiased; }

  void _draw(Canvas& canvas) override;

 private:
  std::vector<Vector2> _points;
  float _width = 10;
  Color _color{0.4f, 0.5f, 1, 1};
  std::shared_ptr<Gradient> _gradient;
  bool _closed = false;
  JointMode _joint = JointMode::kSharp;
  CapMode _begin_cap = CapMode::kNone, _end_cap = CapMode::kNone;
  bool _antialiased = false;
  // Scratch kept between frames.
  std::vector<Vector2> _draw_points;
  std::vector<Color> _draw_colors;
};

}  // namespace engine

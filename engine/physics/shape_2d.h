#pragma once
// Collision shape resources. A shape is shared: collision shape nodes hold it and rebuild their
// fixtures when it emits `changed`.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"

namespace engine {

namespace physics_detail {
// One convex piece of a shape in the shape's own coordinates.
struct ShapePiece {
  enum Type { kCircle, kPolygon, kSegment } type = kCircle;
  Vector2 center;
  float radius = 0;
  std::vector<Vector2> points;  // polygon outline, or the segment's two ends
};
}  // namespace physics_detail

class Shape2D : public RefCounted {
 public:
  Signal<> changed;
  virtual void append_pieces(std::vector<physics_detail::ShapePiece>& out) const = 0;
};

class CircleShape2D : public Shape2D {
 public:
  void append_pieces(std::vector<physics_detail::ShapePiece>& out) const override;
  explicit CircleShape2D(float radius = 10) : _radius(radius) {}
  float get_radius() const { return _radius; }
  void set_radius(float r) {
    _radius = r;
    changed.emit();
  }

 private:
  float _radius;
};

class RectangleShape2D : public Shape2D {
 public:
  void append_pieces(std::vector<physics_detail::ShapePiece>& out) const override;
  explicit RectangleShape2D(Vector2 size = {20, 20}) : _size(size) {}
  Vector2 get_size() const { return _size; }
  void set_size(Vector2 s) {
    _size = s;
    changed.emit();
  }

 private:
  Vector2 _size;
};

// Vertical capsule; `height` is the total height including both caps (2 * radius is a circle).
class CapsuleShape2D : public Shape2D {
 public:
  void append_pieces(std::vector<physics_detail::ShapePiece>& out) const override;
  CapsuleShape2D(float radius = 10, float height = 30) : _radius(radius), _height(height) {}
  float get_radius() const { return _radius; }
  float get_height() const { return _height; }
  void set_radius(float r) {
    _radius = r;
    changed.emit();
  }
  void set_height(float h) {
    _height = h;
    changed.emit();
  }

 private:
  float _radius, _height;
};

class SegmentShape2D : public Shape2D {
 public:
  void append_pieces(std::vector<physics_detail::ShapePiece>& out) const override;
  SegmentShape2D(Vector2 a = {}, Vector2 b = {0, 10}) : _a(a), _b(b) {}
  Vector2 get_a() const { return _a; }
  Vector2 get_b() const { return _b; }
  void set_points(Vector2 a, Vector2 b) {
    _a = a;
    _b = b;
    changed.emit();
  }

 private:
  Vector2 _a, _b;
};

// A convex outline; any count of points (more than the solver's limit are split).
class ConvexPolygonShape2D : public Shape2D {
 public:
  void append_pieces(std::vector<physics_detail::ShapePiece>& out) const override;
  explicit ConvexPolygonShape2D(std::vector<Vector2> points = {}) { set_points(std::move(points)); }
  const std::vector<Vector2>& get_points() const { return _points; }
  void set_points(std::vector<Vector2> p);

 private:
  std::vector<Vector2> _points;
  std::vector<std::vector<Vector2>> _pieces;
};

namespace physics_detail {
// Splits a simple polygon (either winding, concave or not) into convex pieces of at most
// `max_vertices`; degenerate input gives no pieces.
std::vector<std::vector<Vector2>> convex_pieces(const std::vector<Vector2>& polygon,
                                                int max_vertices = 8);
}  // namespace physics_detail

}  // namespace engine

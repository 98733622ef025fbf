#pragma once
// A filled polygon: one colour or a colour per vertex, optionally textured (UVs in texture
// pixels).
#include <memory>
#include <vector>

#include "engine/scene2d/node_2d.h"

namespace engine {

class Texture;

class Polygon2D : public Node2D {
 public:
  Polygon2D() = default;
  explicit Polygon2D(std::string name) : Node2D(std::move(name)) {}

  void set_polygon(std::vector<Vector2> points);
  const std::vector<Vector2>& get_polygon() const { return _polygon; }
  // Fill colour; with a texture it tints it. Vertices without a colour of their own take it.
  void set_color(Color color);
  Color get_color() const { return _color; }
  void set_vertex_colors(std::vector<Color> colors);
  const std::vector<Color>& get_vertex_colors() const { return _vertex_colors; }
  // Texture coordinates per vertex, in texture pixels.
  void set_uv(std::vector<Vector2> uv);
  const std::vector<Vector2>& get_uv() const { return _uv; }
  void set_texture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& get_texture() const { return _texture; }
  // Added to every vertex.
  void set_offset(Vector2 offset);
  Vector2 get_offset() const { return _offset; }
  void set_antialiased(bool on);
  bool is_antialiased() const { return _antialiased; }

  void _draw(Canvas& canvas) override;

 private:
  std::vector<Vector2> _polygon;
  Color _color;
  std::vector<Color> _vertex_colors;
  std::vector<Vector2> _uv;
  std::shared_ptr<Texture> _texture;
  Vector2 _offset;
  bool _antialiased = false;
  std::vector<Vector2> _pts, _uvs;
  std::vector<Color> _cols;
};

}  // namespace engine

/*
 * Stores a polygon's shape and colours and turns them into canvas calls in _draw(). The setters
 * only store and queue a redraw, so lists of differing lengths may be set in any order; _draw()
 * fills the gaps per vertex.
 */
#include "engine/scene2d/polygon_2d.h"

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace engine {

void Polygon2D::set_polygon(std::vector<Vector2> points) {
  _polygon = std::move(points);
  queue_redraw();
}

void Polygon2D::set_color(Color color) {
  _color = color;
  queue_redraw();
}

void Polygon2D::set_vertex_colors(std::vector<Color> colors) {
  _vertex_colors = std::move(colors);
  queue_redraw();
}

void Polygon2D::set_uv(std::vector<Vector2> uv) {
  _uv = std::move(uv);
  queue_redraw();
}

void Polygon2D::set_texture(std::shared_ptr<Texture> texture) {
  _texture = std::move(texture);
  queue_redraw();
}

void Polygon2D::set_offset(Vector2 offset) {
  _offset = offset;
  queue_redraw();
}

void Polygon2D::set_antialiased(bool on) {
  _antialiased = on;
  queue_redraw();
}

void Polygon2D::_draw(Canvas& canvas) {
  const size_t n = _polygon.size();
  if (n < 3) return;
  // _pts, _uvs and _cols are members so that their memory is reused from one draw to the next.
  _pts.resize(n);
  for (size_t i = 0; i < n; ++i) _pts[i] = _polygon[i] + _offset;

  // A texture of zero width counts as none, which keeps it out of the division below.
  Texture* tex = _texture && _texture->get_width() > 0 ? _texture.get() : nullptr;
  _uvs.clear();
  if (tex) {
    const Vector2 size = tex->get_size();
    _uvs.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // Without UVs the polygon maps the texture at its own pixel coordinates.
      const Vector2 uv = i < _uv.size() ? _uv[i] : _polygon[i];
      // Pixels become fractions of the texture: 32 on a width of 64 gives 0.5.
      _uvs[i] = uv / size;
    }
  }
  if (_vertex_colors.empty()) {
    canvas.draw_colored_polygon(_pts, _color, _uvs, tex, _antialiased);
    return;
  }
  _cols.resize(n);
  // Vertices past the end of the colour list take the fill colour.
  for (size_t i = 0; i < n; ++i) _cols[i] = i < _vertex_colors.size() ? _vertex_colors[i] : _color;
  canvas.draw_polygon(_pts, _cols, _uvs, tex);
}

}  // namespace engine

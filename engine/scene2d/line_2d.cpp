/*
 * Holds a list of points with a style and paints them as one polyline, plus discs for round joints
 * and caps. The setters store their value and queue a redraw, and all geometry and colour work
 * waits until _draw. _draw works on scratch copies, so box caps never alter the stored points.
 */
#include "engine/scene2d/line_2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient.h"

namespace engine {

void Line2D::set_points(std::vector<Vector2> points) {
  _points = std::move(points);
  queue_redraw();
}

void Line2D::add_point(Vector2 point, int at) {
  // An index outside the list appends, whereas moving or removing a point there logs an error and
  // changes nothing.
  if (at < 0 || at >= int(_points.size()))
    _points.push_back(point);
  else
    _points.insert(_points.begin() + at, point);
  queue_redraw();
}

void Line2D::set_point_position(int index, Vector2 point) {
  if (index < 0 || index >= int(_points.size())) {
    log_error("Line point index out of range: %d", index);
    return;
  }
  _points[size_t(index)] = point;
  queue_redraw();
}

void Line2D::remove_point(int index) {
  if (index < 0 || index >= int(_points.size())) {
    log_error("Line point index out of range: %d", index);
    return;
  }
  _points.erase(_points.begin() + index);
  queue_redraw();
}

void Line2D::clear_points() {
  _points.clear();
  queue_redraw();
}

void Line2D::set_width(float width) {
  // Negative widths become 0, for which _draw paints nothing.
  _width = std::max(0.0f, width);
  queue_redraw();
}

void Line2D::set_default_color(Color color) {
  _color = color;
  queue_redraw();
}

void Line2D::set_gradient(std::shared_ptr<Gradient> gradient) {
  _gradient = std::move(gradient);
  queue_redraw();
}

void Line2D::set_closed(bool closed) {
  _closed = closed;
  queue_redraw();
}

void Line2D::set_joint_mode(JointMode mode) {
  _joint = mode;
  queue_redraw();
}

void Line2D::set_begin_cap_mode(CapMode mode) {
  _begin_cap = mode;
  queue_redraw();
}

void Line2D::set_end_cap_mode(CapMode mode) {
  _end_cap = mode;
  queue_redraw();
}

void Line2D::set_antialiased(bool on) {
  _antialiased = on;
  queue_redraw();
}

void Line2D::_draw(Canvas& canvas) {
  const size_t n = _points.size();
  if (n < 2 || _width <= 0) return;
  const float half = _width * 0.5f;

  // Box caps lengthen the ends by half the width.
  _draw_points.assign(_points.begin(), _points.end());
  if (!_closed) {
    if (_begin_cap == CapMode::kBox) {
      // Points outward, away from the neighbour. At width 10, a line from (0, 0) to (20, 0) with
      // two box caps is drawn from (-5, 0) to (25, 0).
      Vector2 d = (_points[0] - _points[1]).normalized();
      _draw_points.front() += d * half;
    }
    if (_end_cap == CapMode::kBox) {
      Vector2 d = (_points[n - 1] - _points[n - 2]).normalized();
      _draw_points.back() += d * half;
    }
  }

  Color first = _color, last = _color;
  if (_gradient) {
    float total = 0;
    // Measured on the stored points, so box caps do not shift the colours. The closing edge is not
    // counted, so the last point samples at 1 even on a closed line. A line of zero length samples
    // at 0 throughout.
    for (size_t i = 1; i < n; ++i) total += _points[i - 1].distance_to(_points[i]);
    _draw_colors.resize(n);
    float along = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) along += _points[i - 1].distance_to(_points[i]);
      _draw_colors[i] = _gradient->sample(total > 0 ? along / total : 0);
    }
    first = _draw_colors.front();
    last = _draw_colors.back();
    canvas.draw_polyline_colors(_draw_points, _draw_colors, _width, _antialiased, _closed);
  } else {
    canvas.draw_polyline(_draw_points, _color, _width, _antialiased, _closed);
  }

  // Round joints and caps are discs of the line's width.
  if (_joint == JointMode::kRound) {
    // The ends of an open line belong to the caps, so only inner points get joint discs; a closed
    // line has a joint at each point.
    const size_t from = _closed ? 0 : 1, to = _closed ? n : n - 1;
    for (size_t i = from; i < to; ++i)
      canvas.draw_circle(_points[i], half, _gradient ? _draw_colors[i] : _color, true, -1,
                         _antialiased);
  }
  // A closed line has no ends, so its cap modes are ignored. With a gradient, each cap takes the
  // colour of its own end.
  if (!_closed && _begin_cap == CapMode::kRound)
    canvas.draw_circle(_points.front(), half, first, true, -1, _antialiased);
  if (!_closed && _end_cap == CapMode::kRound)
    canvas.draw_circle(_points.back(), half, last, true, -1, _antialiased);
}

}  // namespace engine

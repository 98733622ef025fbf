/*
 * Keeps colour stops in ascending offset order and blends between neighbours to answer the colour
 * at a fraction. Edits that can disturb the order end in _sort, because sample does a binary
 * search and takes the first and last stops as the ends of the range. An index is a position in
 * that sorted list, so an edit can change which stop it names.
 */
#include "engine/render/gradient.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

Gradient::Gradient() : _points{{0.0f, colors::kBlack}, {1.0f, colors::kWhite}} {}

Gradient::Gradient(std::vector<float> offsets, std::vector<Color> colors) {
  size_t n = std::min(offsets.size(), colors.size());
  for (size_t i = 0; i < n; ++i) _points.push_back({offsets[i], colors[i]});
  _sort();
}

// Stable, so stops sharing an offset keep their existing order, which decides the colour on each
// side of a hard step.
void Gradient::_sort() {
  std::stable_sort(_points.begin(), _points.end(),
                   [](const Point& a, const Point& b) { return a.offset < b.offset; });
}

void Gradient::add_point(float offset, Color color) {
  _points.push_back({offset, color});
  _sort();
}

void Gradient::remove_point(int index) {
  if (index < 0 || index >= get_point_count()) {
    log_error("Gradient point index out of range: %d", index);
    return;
  }
  _points.erase(_points.begin() + index);
}

// The stop may move: with stops at 0, 0.5 and 1, set_offset(0, 0.7) leaves it at index 1.
void Gradient::set_offset(int index, float offset) {
  if (index < 0 || index >= get_point_count()) {
    log_error("Gradient point index out of range: %d", index);
    return;
  }
  _points[index].offset = offset;
  _sort();
}

float Gradient::get_offset(int index) const {
  if (index < 0 || index >= get_point_count()) {
    log_error("Gradient point index out of range: %d", index);
    return 0;
  }
  return _points[index].offset;
}

void Gradient::set_color(int index, Color color) {
  if (index < 0 || index >= get_point_count()) {
    log_error("Gradient point index out of range: %d", index);
    return;
  }
  _points[index].color = color;
}

Color Gradient::get_color(int index) const {
  if (index < 0 || index >= get_point_count()) {
    log_error("Gradient point index out of range: %d", index);
    return colors::kBlack;
  }
  return _points[index].color;
}

// The count follows `offsets`: surplus stops go from the end, and new ones hold a default Color
// until set.
void Gradient::set_offsets(const std::vector<float>& offsets) {
  _points.resize(offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i) _points[i].offset = offsets[i];
  _sort();
}

// Fewer colours drop the last stops; extra ones join at the last offset (0 if there was none), so
// the order holds without a sort.
void Gradient::set_colors(const std::vector<Color>& colors) {
  if (colors.size() < _points.size()) _points.resize(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) {
    if (i < _points.size())
      _points[i].color = colors[i];
    else
      _points.push_back({_points.empty() ? 0.0f : _points.back().offset, colors[i]});
  }
}

std::vector<float> Gradient::get_offsets() const {
  std::vector<float> v;
  for (const Point& p : _points) v.push_back(p.offset);
  return v;
}

std::vector<Color> Gradient::get_colors() const {
  std::vector<Color> v;
  for (const Point& p : _points) v.push_back(p.color);
  return v;
}

Color Gradient::sample(float offset) const {
  if (_points.empty()) return colors::kTransparent;
  if (offset <= _points.front().offset) return _points.front().color;
  if (offset >= _points.back().offset) return _points.back().color;
  // First stop above the offset; the one before it is at or below.
  auto it = std::upper_bound(_points.begin(), _points.end(), offset,
                             [](float o, const Point& p) { return o < p.offset; });
  // The early returns put offset strictly between the first and last stops, so both neighbours
  // exist. With stops at 0, 0.5 and 1, offset 0.75 lies between the last two, at fraction 0.5.
  const Point& b = *it;
  const Point& a = *(it - 1);
  if (_interpolation == Interpolation::kConstant) return a.color;
  float span = b.offset - a.offset;
  if (span <= 0) return b.color;
  return a.color.lerp(b.color, (offset - a.offset) / span);
}

}  // namespace engine

/*
 * Keeps followers placed on the curve held by their parent Path2D. Changes of progress, loop,
 * rotation or curve end in update_placement(), which fits the progress to the baked length and
 * writes position and rotation.
 */
#include "engine/scene2d/path_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Path2D::set_curve(Ref<Curve2D> curve) {
  _curve = std::move(curve);
  for (const auto& child : children())
    if (auto* f = dynamic_cast<PathFollow2D*>(child.get())) f->update_placement();
}

const Curve2D* PathFollow2D::_curve() const {
  auto* path = dynamic_cast<Path2D*>(get_parent());
  return path ? path->get_curve().get() : nullptr;
}

float PathFollow2D::_fit(float progress, float length) const {
  // The negated test also turns away a NaN length.
  if (!(length > 0) || !std::isfinite(progress)) return 0;
  if (!_loop) return std::clamp(progress, 0.f, length);
  float p = std::fmod(progress, length);
  if (p < 0) p += length;
  // Adding length to a tiny negative rest can round up to length itself, which must become 0. On a
  // length of 100, 250 gives 50 and -30 gives 70.
  return p >= length ? 0 : p;
}

void PathFollow2D::set_progress(float progress) {
  const Curve2D* c = _curve();
  // Without a curve the raw value is kept, and update_placement() fits it once there is one.
  _progress = c ? _fit(progress, c->get_baked_length()) : progress;
  update_placement();
}

void PathFollow2D::set_progress_ratio(float ratio) {
  const Curve2D* c = _curve();
  // With loop on, a ratio of 1 wraps to the start.
  set_progress(c ? ratio * c->get_baked_length() : 0);
}

float PathFollow2D::get_progress_ratio() const {
  const Curve2D* c = _curve();
  const float length = c ? c->get_baked_length() : 0;
  return length > 0 ? _progress / length : 0;
}

void PathFollow2D::set_loop(bool loop) {
  if (loop == _loop) return;
  _loop = loop;
  set_progress(_progress);
}

void PathFollow2D::set_rotates(bool rotates) {
  if (rotates == _rotates) return;
  _rotates = rotates;
  update_placement();
}

void PathFollow2D::update_placement() {
  const Curve2D* c = _curve();
  if (!c) return;
  _progress = _fit(_progress, c->get_baked_length());
  const Transform2D at = c->sample_baked_with_rotation(_progress);
  set_position(at.origin);
  if (_rotates) set_rotation(at.get_rotation());
}

}  // namespace engine

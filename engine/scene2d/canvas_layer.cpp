/*
 * Each setter returns early on an unchanged value, otherwise stores it and marks the canvas dirty;
 * the offset, rotation and scale setters do so through _update(), which rebuilds the cached matrix
 * first.
 */
#include "engine/scene2d/canvas_layer.h"

#include "engine/scene2d/canvas_dirty.h"

namespace engine {

void CanvasLayer::set_layer(int layer) {
  if (layer == _layer) return;
  _layer = layer;
  mark_canvas_dirty();
}

void CanvasLayer::set_visible(bool visible) {
  if (visible == _visible) return;
  _visible = visible;
  mark_canvas_dirty();
  // Emitted after the field is stored, so a handler that asks is_visible() gets the new state.
  visibility_changed.emit();
}

void CanvasLayer::set_static(bool on) {
  if (on == _static) return;
  _static = on;
  mark_canvas_dirty();
}

void CanvasLayer::set_offset(Vector2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  _update();
}

void CanvasLayer::set_rotation(float radians) {
  if (radians == _rotation) return;
  _rotation = radians;
  _update();
}

void CanvasLayer::set_scale(Vector2 scale) {
  if (scale == _scale) return;
  _scale = scale;
  _update();
}

void CanvasLayer::_update() {
  _xform = Transform2D::make(_offset, _rotation, _scale);
  mark_canvas_dirty();
}

}  // namespace engine

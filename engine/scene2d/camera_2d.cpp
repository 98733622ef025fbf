/*
 * Reports a camera's entry, exit and enabling to the viewport found when it enters the tree; that
 * viewport holds which camera is current.
 */
#include "engine/scene2d/camera_2d.h"

#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/viewport.h"

namespace engine {

Camera2D::~Camera2D() {
  if (_viewport) _viewport->_camera_exited(this);
}

void Camera2D::set_offset(Vector2 offset) {
  if (offset == _offset) return;
  _offset = offset;
  // The offset of a camera that is not current moves nothing on screen.
  if (is_current()) mark_canvas_dirty();
}

void Camera2D::set_enabled(bool enabled) {
  if (enabled == _enabled) return;
  _enabled = enabled;
  // Outside the tree only the flag changes.
  if (!_viewport) return;
  if (!enabled)
    _viewport->_hand_over(this);
  else if (!_viewport->get_camera())
    _viewport->_make_current(this);
}

void Camera2D::make_current() {
  if (_viewport) _viewport->_make_current(this);
}

bool Camera2D::is_current() const {
  return _viewport && _viewport->get_camera() == this;
}

void Camera2D::_enter_tree() {
  _viewport = Viewport::of(get_tree());
  if (_viewport) _viewport->_camera_entered(this);
}

void Camera2D::_exit_tree() {
  if (_viewport) _viewport->_camera_exited(this);
  // Otherwise the destructor would report the exit a second time.
  _viewport = nullptr;
}

}  // namespace engine

/*
 * Maps between window pixels, design units and world coordinates, and keeps track of the current
 * camera and the on-screen notifiers. Window points are scaled into design units by the stretch
 * scale; the camera then adds a pure shift between world and screen. Changes of size, orientation
 * or content scale end in _changed(), which redraws, updates the input mapping and emits
 * size_changed. Cameras and notifiers are held as plain pointers, so they must report their exit
 * before they go away. A registry lets code that has only a SceneTree find its viewport.
 */
#include "engine/scene2d/viewport.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_dispatcher.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"

namespace engine {

namespace {
// Ties a tree to a viewport without owning either; the viewport's constructor adds the entry and
// its destructor removes it.
struct Registration {
  const SceneTree* tree;
  Viewport* viewport;
};
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}
}  // namespace

Viewport::Viewport(SceneTree& tree, Vector2i window_size) : _tree(tree) {
  registry().push_back({&tree, this});
  _window = {std::max(1, window_size.x), std::max(1, window_size.y)};
  _pixels = _window;
}

// Cuts the links that lead back here: cameras, notifiers, the phase hook and the input callbacks
// would otherwise keep using a destroyed viewport.
Viewport::~Viewport() {
  for (Camera2D* c : _cameras) c->_viewport = nullptr;
  for (VisibleOnScreenNotifier2D* n : _notifiers)
    if (n) n->_viewport = nullptr;
  if (_notifier_hook) _tree.remove_phase_hook(_notifier_hook);
  if (InputDispatcher* in = _input.get()) {
    in->on_go_back = nullptr;
    in->layer_of = nullptr;
  }
  std::erase_if(registry(), [this](const Registration& r) { return r.viewport == this; });
}

Viewport* Viewport::of(const SceneTree* tree) {
  auto& r = registry();
  // Searches from the back, so with several viewports on one tree the newest wins.
  for (size_t i = r.size(); i-- > 0;)
    if (r[i].tree == tree) return r[i].viewport;
  return nullptr;
}

void Viewport::attach_input(InputDispatcher& input) {
  _input = &input;
  // A canvas layer sets its own number; other nodes take over their parent's.
  input.layer_of = [](Node* n, int parent_layer) {
    auto* l = dynamic_cast<CanvasLayer*>(n);
    return l ? l->get_layer() : parent_layer;
  };
  input.on_go_back = [this] { request_go_back(); };
  _update_input();
}

void Viewport::set_window_size(Vector2i window_size, Vector2i pixel_size) {
  Vector2i w{std::max(1, window_size.x), std::max(1, window_size.y)};
  // A pixel size that is not positive on both axes falls back to the window size, meaning one
  // pixel per window unit.
  Vector2i p = pixel_size.x > 0 && pixel_size.y > 0 ? pixel_size : w;
  if (w == _window && p == _pixels) return;
  _window = w;
  _pixels = p;
  _changed();
}

Vector2 Viewport::get_design_size() const {
  return is_landscape() ? Vector2{kDesignSize.y, kDesignSize.x} : kDesignSize;
}

void Viewport::set_orientation(ScreenOrientation orientation) {
  if (orientation == _orientation) return;
  _orientation = orientation;
  const bool wide = _window.x > _window.y;
  // Turns the window only when its shape disagrees with the new orientation; a square one fits
  // both. If request_window_size is set, it is asked for the turn and the sizes stored here are
  // left alone.
  if (wide != is_landscape() && _window.x != _window.y) {
    const Vector2i turned{_window.y, _window.x};
    if (request_window_size)
      request_window_size(turned);
    else
      set_window_size(turned, {_pixels.y, _pixels.x});
  }
  // Needed even if the window keeps its size, because the design size has swapped its axes.
  _changed();
}

void Viewport::set_content_scale(float scale) {
  if (!(scale > 0)) {
    log_error("Invalid content scale %f; keeping %f", scale, _content_scale);
    return;
  }
  if (scale == _content_scale) return;
  _content_scale = scale;
  _changed();
}

float Viewport::get_stretch_scale() const {
  const Vector2 d = get_design_size();
  // The smaller ratio keeps the whole design area in view at content scale 1: a 100 x 200 design
  // on 300 x 400 pixels gives min(3, 2) = 2, so 150 x 200 units are visible.
  return std::min(float(_pixels.x) / d.x, float(_pixels.y) / d.y) * _content_scale;
}

Rect2 Viewport::get_visible_rect() const {
  const float s = get_stretch_scale();
  return {{0, 0}, {float(_pixels.x) / s, float(_pixels.y) / s}};
}

Transform2D Viewport::get_canvas_transform() const {
  const float s = get_stretch_scale();
  return {{s, 0}, {0, s}, {0, 0}};
}

Vector2 Viewport::window_to_design(Vector2 window_point) const {
  // Window coordinates to pixels, then pixels to design units.
  const float k = float(_pixels.x) / float(_window.x) / get_stretch_scale();
  return window_point * k;
}

Vector2 Viewport::design_to_window(Vector2 design_point) const {
  const float k = float(_pixels.x) / float(_window.x) / get_stretch_scale();
  return design_point / k;
}

Transform2D Viewport::get_world_transform() const {
  if (!_camera) return {};
  // Brings the camera's centre to the middle of the view: with the middle at x = 50 and the camera
  // at x = 300 the shift is -250, so world x = 300 lands on 50.
  const Vector2 shift = get_visible_rect().get_center() - _camera->get_screen_center_position();
  return {{1, 0}, {0, 1}, shift};
}

Vector2 Viewport::world_to_screen(Vector2 world_point) const {
  return get_world_transform().xform(world_point);
}

Vector2 Viewport::screen_to_world(Vector2 screen_point) const {
  return get_world_transform().affine_inverse().xform(screen_point);
}

Rect2 Viewport::get_visible_world_rect() const {
  const Rect2 r = get_visible_rect();
  // The world transform only shifts, so the size carries over unchanged.
  return {screen_to_world(r.position), r.size};
}

void Viewport::_camera_entered(Camera2D* camera) {
  _cameras.push_back(camera);
  // The first enabled camera becomes current; later arrivals do not displace it.
  if (!_camera && camera->is_enabled()) _make_current(camera);
}

void Viewport::_camera_exited(Camera2D* camera) {
  std::erase(_cameras, camera);
  _hand_over(camera);
}

void Viewport::_hand_over(Camera2D* camera) {
  // Only the current camera has anything to pass on. The first other enabled camera in order of
  // entry takes over, or none, which resets the world transform to the identity.
  if (_camera != camera) return;
  Camera2D* next = nullptr;
  for (Camera2D* c : _cameras)
    if (c != camera && c->is_enabled()) {
      next = c;
      break;
    }
  _make_current(next);
}

void Viewport::_make_current(Camera2D* camera) {
  if (camera == _camera) return;
  _camera = camera;
  mark_canvas_dirty();
}

void Viewport::_notifier_entered(VisibleOnScreenNotifier2D* n) {
  // After the physics steps, the per-frame updates and the tweens, before deferred calls.
  if (!_notifier_hook)
    _notifier_hook =
        _tree.add_phase_hook(TreePhase::kLayout, [this](double) { _test_notifiers(); });
  _notifiers.push_back(n);
}

void Viewport::_notifier_exited(VisibleOnScreenNotifier2D* n) {
  auto it = std::find(_notifiers.begin(), _notifiers.end(), n);
  if (it == _notifiers.end()) return;
  // A notifier may leave while _test_notifiers() is looping. Erasing would shift the later ones
  // and skip one, so its slot is only emptied and swept out after the pass.
  if (_testing)
    *it = nullptr;
  else
    _notifiers.erase(it);
}

void Viewport::_test_notifiers() {
  if (_notifiers.empty()) return;
  const Rect2 screen = get_visible_rect();
  const Rect2 world = get_visible_world_rect();
  _testing = true;
  // Notifiers that enter during the pass wait for the next frame.
  const size_t count = _notifiers.size();
  // Indexed, because a notifier entering during the pass can make the vector reallocate.
  for (size_t i = 0; i < count; ++i)
    if (VisibleOnScreenNotifier2D* n = _notifiers[i]) n->_test(world, screen);
  _testing = false;
  std::erase(_notifiers, nullptr);
}

void Viewport::set_clear_color(Color c) {
  if (c == _clear) return;
  _clear = c;
  mark_canvas_dirty();
}

void Viewport::_update_input() {
  // Does nothing until an input dispatcher is attached; attach_input() calls this to catch up.
  if (InputDispatcher* in = _input.get()) {
    const float k = float(_pixels.x) / float(_window.x) / get_stretch_scale();
    in->set_window_mapping(Vector2(_window), Transform2D({k, 0}, {0, k}, {}));
  }
}

void Viewport::_changed() {
  mark_canvas_dirty_all();
  // Comes before the signal, so listeners already find input mapped to the new size.
  _update_input();
  size_changed.emit();
}

}  // namespace engine

#pragma once
// The screen as the app sees it: a 720 x 1280 design rect (1280 x 720 in landscape) stretched
// to keep its aspect and expanded, so the design rect always fits and the longer axis shows
// more. Everything drawn and every input position is in design units; the visible rect starts
// at (0, 0) and is window size / (min(W / dw, H / dh) * content scale).
//
// One viewport per tree, reachable with Viewport::of(tree); the app driver makes it and keeps
// its window size current (a desktop window or the headless frame).
#include <functional>
#include <vector>
#include "engine/core/screen_orientation.h"

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace engine {

class Camera2D;
class InputDispatcher;
class VisibleOnScreenNotifier2D;

class Viewport : public Object {
 public:
  static constexpr Vector2 kDesignSize{720, 1280};  // portrait

  explicit Viewport(SceneTree& tree, Vector2i window_size = {720, 1280});
  ~Viewport() override;
  Viewport(const Viewport&) = delete;
  Viewport& operator=(const Viewport&) = delete;

  // The viewport of `tree`, or nullptr.
  static Viewport* of(const SceneTree* tree);
  SceneTree& tree() const { return _tree; }

  // Routes the dispatcher's coordinates, layers and back request through this viewport.
  void attach_input(InputDispatcher& input);

  // ---- sizes ------------------------------------------------------------------------------
  // The window in window coordinates and in drawable pixels (they differ on high-DPI
  // screens; 0 means the same as the window). Emits size_changed when anything changed.
  void set_window_size(Vector2i window_size, Vector2i pixel_size = {});
  Vector2i get_window_size() const { return _window; }
  Vector2i get_pixel_size() const { return _pixels; }

  ScreenOrientation get_orientation() const { return _orientation; }
  bool is_landscape() const { return _orientation == ScreenOrientation::kLandscape; }
  // Turning swaps the design size and, when the window's shape does not match, asks for the
  // window's sides to be swapped (a desktop window turns; the headless frame too).
  void set_orientation(ScreenOrientation orientation);
  // 720 x 1280 in portrait, 1280 x 720 in landscape.
  Vector2 get_design_size() const;

  // 1.0, 1.2 with zoom, or a game page's factor; larger shows less, bigger.
  void set_content_scale(float scale);
  float get_content_scale() const { return _content_scale; }

  // Output pixels per design unit.
  float get_stretch_scale() const;
  // The part of design space on screen.
  Rect2 get_visible_rect() const;
  Vector2 get_visible_size() const { return get_visible_rect().size; }
  // Design units to output pixels: the base transform of the drawing.
  Transform2D get_canvas_transform() const;
  // Window coordinates (SDL mouse and touch positions) to design units, and back.
  Vector2 window_to_design(Vector2 window_point) const;
  Vector2 design_to_window(Vector2 design_point) const;

  // ---- the world: the default canvas (items outside any canvas layer) seen by a camera ----
  // The current camera, or nullptr (then the world origin is at the top left).
  Camera2D* get_camera() const { return _camera; }
  // World (default canvas) coordinates to design units: puts the current camera's screen
  // centre at the centre of the visible rect; identity without a camera.
  Transform2D get_world_transform() const;
  Vector2 world_to_screen(Vector2 world_point) const;
  Vector2 screen_to_world(Vector2 screen_point) const;
  // The visible rect in world coordinates.
  Rect2 get_visible_world_rect() const;

  void set_clear_color(Color c);
  Color get_clear_color() const { return _clear; }

  // The window's sides for an orientation change; the driver installs it. Unset, the size is
  // taken at once.
  std::function<void(Vector2i)> request_window_size;

  // The phone's back key or gesture, Escape on the desktop (when no node handled the key).
  void request_go_back() { go_back_requested.emit(); }

  Signal<> size_changed;
  Signal<> go_back_requested;

 private:
  friend class Camera2D;
  friend class VisibleOnScreenNotifier2D;
  void _notifier_entered(VisibleOnScreenNotifier2D* n);
  void _notifier_exited(VisibleOnScreenNotifier2D* n);
  void _test_notifiers();
  void _camera_entered(Camera2D* camera);
  void _camera_exited(Camera2D* camera);
  // When `camera` is current: the first other enabled camera becomes current, or none.
  void _hand_over(Camera2D* camera);
  void _make_current(Camera2D* camera);
  void _changed();
  void _update_input();
  SceneTree& _tree;
  Weak<InputDispatcher> _input;
  Vector2i _window{720, 1280};
  Vector2i _pixels{720, 1280};
  ScreenOrientation _orientation = ScreenOrientation::kPortrait;
  float _content_scale = 1;
  Color _clear{0.3f, 0.3f, 0.3f, 1};
  Camera2D* _camera = nullptr;
  std::vector<Camera2D*> _cameras;  // in the tree, in entering order
  // Slots are cleared (not erased) while the test runs, then compacted.
  std::vector<VisibleOnScreenNotifier2D*> _notifiers;
  bool _testing = false;
  int _notifier_hook = 0;
};

}  // namespace engine

#pragma once
// The main loop: makes the scene tree, the viewport, the input dispatcher, the renderer and the
// drawing pass, then runs frames.
//   window:   a desktop window, real-time deltas (clamped), vsync or a frame cap, quits when
//             the window closes or the tree asks to quit.
//   headless: no window; a virtual clock advanced by a fixed step (1/60 s) per frame, the
//             software renderer on an off-screen frame (or SDL's offscreen GL renderer), input
//             injected through the same path as real input.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"

union SDL_Event;

namespace engine {

class AppWindow;
class CanvasDrawer;
class InputDispatcher;
class InputInjector;
class RenderDevice;
class SceneTree;
class Viewport;
class AppDriver;

struct AppOptions {
  bool headless = false;
  // Stop after this many frames; < 0 runs until the tree quits (or the window closes).
  int frames = -1;
  // Window: 0 x 0 picks a phone-like size. Headless: the frame's pixels, 0 x 0 is 720 x 1280.
  Vector2i window_size{0, 0};
  bool vsync = true;
  // Frame cap of a window without vsync.
  int max_fps = 60;
  // The headless frame step.
  double fixed_delta = 1.0 / 60.0;
  // Headless: draw frames (needed for screenshots), or skip drawing altogether.
  bool draw = true;
  // Headless: draw every item but rasterise nothing (fast runs that still run every _draw).
  bool rasterize = true;
  // Headless: SDL's offscreen GL renderer instead of the software one (frame-time budgets).
  bool offscreen_renderer = false;
  // The window title; the app sets its name.
  std::string title = "App";
  // Builds the app once the tree, viewport, input and renderer exist.
  std::function<void(AppDriver&)> setup;
  // After every frame, with its delta (the headless audio pump).
  std::function<void(double)> on_frame;
};

class AppDriver {
 public:
  explicit AppDriver(AppOptions options = {});
  ~AppDriver();
  AppDriver(const AppDriver&) = delete;
  AppDriver& operator=(const AppDriver&) = delete;

  // Starts SDL and makes everything; false (logged) when the window or renderer fails.
  bool init();
  // One frame: events, the tree's frame (input, updates, drawing), on_frame. Returns whether
  // the loop should go on (no quit asked, frame budget not used up).
  bool step();
  // init() when needed, then frames until the end; returns the exit code.
  int run();

  const AppOptions& options() const { return _options; }
  bool is_headless() const { return _options.headless; }
  SceneTree& tree() { return *_tree; }
  Viewport& viewport() { return *_viewport; }
  InputDispatcher& input() { return *_input; }
  InputInjector& injector() { return *_injector; }
  CanvasDrawer& drawer() { return *_drawer; }
  RenderDevice* device() { return _device.get(); }
  AppWindow* window() { return _window.get(); }
  // Seconds run: virtual headless, real in a window.
  double get_time() const { return _time; }
  uint64_t get_frames_run() const { return _frames_run; }

  // Handles one SDL event as the loop does (window, quit, input).
  void handle_event(const SDL_Event& event);

 private:
  void _sync_window_size();
  void _resize_headless(Vector2i size);

  AppOptions _options;
  // Declared in destruction order's reverse: the window outlives its renderer, the tree
  // outlives everything hooked on it.
  std::unique_ptr<AppWindow> _window;
  std::unique_ptr<SceneTree> _tree;
  std::unique_ptr<Viewport> _viewport;
  std::unique_ptr<InputDispatcher> _input;
  std::unique_ptr<InputInjector> _injector;
  std::unique_ptr<RenderDevice> _device;
  std::unique_ptr<CanvasDrawer> _drawer;
  bool _initialized = false;
  bool _failed = false;
  uint32_t _sdl_systems = 0;
  double _time = 0;
  uint64_t _frames_run = 0;
  uint64_t _last_counter = 0;
  bool _minimized = false;
  bool _vsync_active = false;
};

// Makes a driver with these options and runs it; the exit code (1 when it cannot start).
int run(const AppOptions& options);

}  // namespace engine

#include "engine/scene2d/app_driver.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_injector.h"
#include "engine/io/file_writer.h"
#include "engine/os/os.h"
#include "engine/render/render_device.h"
#include "engine/scene2d/app_window.h"
#include "engine/scene2d/canvas_dirty.h"
#include "engine/scene2d/canvas_drawer.h"
#include "engine/scene2d/viewport.h"

namespace engine {

namespace {
// A stall (debugger, window drag) must not turn into one giant step.
constexpr double kMaxDelta = 0.25;
}  // namespace

AppDriver::AppDriver(AppOptions options) : _options(std::move(options)) {
  if (!(_options.fixed_delta > 0)) _options.fixed_delta = 1.0 / 60.0;
  if (_options.max_fps <= 0) _options.max_fps = 60;
}

AppDriver::~AppDriver() {
  if (_tree) {
    // The app's nodes leave while the services they may use still exist.
    _tree->task_scope().cancel();
    Node* root = _tree->get_root();
    while (root->get_child_count() > 0) root->remove_child(root->get_child(-1)).reset();
  }
  _drawer.reset();
  _device.reset();
  _injector.reset();
  _input.reset();
  _viewport.reset();
  _tree.reset();
  // The app ends: every queued save lands.
  flush_file_writes();
  if (_window) os().set_window_maximizer(nullptr);
  _window.reset();
  if (_sdl_systems) SDL_QuitSubSystem(_sdl_systems);
}

bool AppDriver::init() {
  if (_initialized) return !_failed;
  _initialized = true;
  // One event per physical action: SDL's own touch/mouse twins are also filtered on arrival.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The back key arrives as a key instead of ending the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

  Vector2i size = _options.window_size;
  if (_options.headless) {
    if (size.x <= 0 || size.y <= 0) size = {720, 1280};
    // The offscreen renderer starts the video subsystem on its own driver.
    if (!_options.offscreen_renderer && !SDL_WasInit(SDL_INIT_VIDEO)) {
      if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        _sdl_systems |= SDL_INIT_VIDEO;
      else
        log_warning("Headless run without SDL video: %s", SDL_GetError());
    }
  } else {
    // Sharp on high-density screens: the drawable gets the real pixels.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log_error("Failed to start SDL video: %s", SDL_GetError());
        _failed = true;
        return false;
      }
      _sdl_systems |= SDL_INIT_VIDEO;
    }
    _window = AppWindow::create(_options.title, size);
    if (!_window) {
      _failed = true;
      return false;
    }
    size = _window->get_size();
    os().set_window_maximizer([w = _window.get()] { w->maximize(); });
    // Text events and the input method only while a line edit asks (start_text_input), as the
    // phone's keyboard shows only then; SDL turns them on with the video subsystem.
    SDL_StopTextInput();
  }

  _tree = std::make_unique<SceneTree>();
  _viewport = std::make_unique<Viewport>(*_tree, size);
  _input = std::make_unique<InputDispatcher>(*_tree);
  _injector = std::make_unique<InputInjector>(*_input);
  _viewport->attach_input(*_input);

  if (_options.headless) {
    _input->set_clock([this] { return _time; });
    if (_options.offscreen_renderer) {
      _device = RenderDevice::create_offscreen(size.x, size.y);
      if (!_device) log_warning("Falling back to the software renderer");
    }
    if (!_device) _device = RenderDevice::create_software(size.x, size.y);
    if (!_device) {
      _failed = true;
      return false;
    }
    _device->set_rasterize(_options.rasterize);
    _viewport->request_window_size = [this](Vector2i s) { _resize_headless(s); };
  } else {
    _input->set_clock([] { return double(SDL_GetTicks64()) / 1000.0; });
    _device = RenderDevice::create_for_window(_window->sdl_window(), _options.vsync);
    if (!_device) {
      _failed = true;
      return false;
    }
    SDL_RendererInfo info{};
    _vsync_active = SDL_GetRendererInfo(_device->sdl_renderer(), &info) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    _viewport->request_window_size = [this](Vector2i s) {
      _window->set_size(s);
      _sync_window_size();
    };
    _sync_window_size();
  }

  _drawer = std::make_unique<CanvasDrawer>(*_tree, *_viewport, _device.get());
  _drawer->set_enabled(!_options.headless || _options.draw);
  _last_counter = SDL_GetPerformanceCounter();
  if (_options.setup) _options.setup(*this);
  return true;
}

void AppDriver::_sync_window_size() {
  if (!_window) return;
  Vector2i px = _device ? _device->get_output_size() : _window->get_pixel_size();
  _viewport->set_window_size(_window->get_size(), px);
}

void AppDriver::_resize_headless(Vector2i size) {
  size = {std::max(1, size.x), std::max(1, size.y)};
  // The frame follows the viewport's new shape, as a phone's screen turns.
  const Vector2i window = _viewport->get_window_size();
  const Vector2i pixels = _viewport->get_pixel_size();
  Vector2i px{pixels.x * size.x / std::max(1, window.x), pixels.y * size.y / std::max(1, window.y)};
  if (_device) {
    _device->resize(px.x, px.y);
    px = _device->get_output_size();
  }
  _viewport->set_window_size(size, px);
}

void AppDriver::handle_event(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      _tree->quit(0);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
      // A phone may end a paused app without a word: what waits is queued and lands now.
      _tree->leaving_foreground.emit();
      flush_file_writes();
      return;
    case SDL_WINDOWEVENT:
      if (_window && e.window.windowID != _window->get_id()) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          _sync_window_size();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          mark_canvas_dirty_all();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _input->cancel_pointers();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          _minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          _minimized = false;
          mark_canvas_dirty_all();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          _tree->quit(0);
          break;
        default:
          break;
      }
      return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      mark_canvas_dirty_all();
      return;
    default:
      _input->push_sdl_event(e);
      return;
  }
}

bool AppDriver::step() {
  if (!init()) return false;
  double delta;
  if (_options.headless) {
    delta = _options.fixed_delta;
    _time += delta;
  } else {
    const uint64_t now = SDL_GetPerformanceCounter();
    delta = double(now - _last_counter) / double(SDL_GetPerformanceFrequency());
    _last_counter = now;
    delta = std::clamp(delta, 0.0, kMaxDelta);
    _time += delta;
  }

  SDL_Event e;
  while (SDL_PollEvent(&e)) handle_event(e);

  _drawer->set_enabled(_options.headless ? _options.draw : !_minimized);
  const uint64_t drawn_before = _drawer->get_frames_drawn();
  _tree->step(delta);
  if (_options.on_frame) _options.on_frame(delta);
  ++_frames_run;

  if (!_options.headless) {
    // Vsync paces only frames that were shown; idle frames (nothing changed) and frames
    // without vsync wait here instead of spinning.
    const bool paced = _vsync_active && _drawer->get_frames_drawn() != drawn_before;
    if (!paced) {
      const double frame = 1.0 / _options.max_fps;
      const double spent = double(SDL_GetPerformanceCounter() - _last_counter) /
                           double(SDL_GetPerformanceFrequency());
      if (spent < frame) SDL_Delay(Uint32((frame - spent) * 1000.0));
    }
  }
  if (_tree->is_quit_requested()) return false;
  if (_options.frames >= 0 && _frames_run >= uint64_t(_options.frames)) return false;
  return true;
}

int AppDriver::run() {
  if (!init()) return 1;
  if (_options.frames == 0) return _tree->get_exit_code();
  while (step()) {
  }
  return _failed ? 1 : _tree->get_exit_code();
}

int run(const AppOptions& options) {
  AppDriver driver(options);
  return driver.run();
}

}  // namespace engine

#pragma once
// The renderer behind a window or behind a headless frame, and the frame around drawing.
//   window:    SDL renderer of a window the window code created (accelerated, else software)
//   software:  SDL's software renderer on an off-screen surface (exact pixels for tests)
//   offscreen: a hidden window on SDL's "offscreen" video driver with an accelerated renderer
//              (frame-time measurements without a display)
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

class Canvas;

enum class RenderBackend { kWindow, kSoftware, kOffscreen };

struct RenderStats {
  int batches = 0;    // SDL_RenderGeometry calls this frame
  int vertices = 0;   // vertices sent this frame
  int triangles = 0;  // triangles sent this frame
};

class RenderDevice {
 public:
  // Draws into `window` (not owned). nullptr, logged, when no renderer can be created.
  static std::unique_ptr<RenderDevice> create_for_window(SDL_Window* window, bool vsync = true);
  // A software renderer on its own surface of the given size.
  static std::unique_ptr<RenderDevice> create_software(int width, int height);
  // An accelerated renderer without a display. It needs SDL's video subsystem to be either not
  // yet started (it is then started on the "offscreen" driver) or already on that driver;
  // nullptr otherwise, or when no accelerated renderer exists.
  static std::unique_ptr<RenderDevice> create_offscreen(int width, int height);

  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  RenderBackend backend() const { return _backend; }
  // True when SDL's software renderer does the drawing (slow on large triangles).
  bool is_software() const { return _software; }
  // True when the CPU fills every pixel: SDL's software renderer, or a GL driver that
  // rasterises on the CPU (llvmpipe). Each triangle and each blended pixel then costs CPU time,
  // so a picture drawn once beats many small triangles drawn every frame.
  bool fills_on_cpu() const { return _cpu_fill; }
  const char* renderer_name() const { return _renderer_name; }
  Vector2i get_output_size() const;
  // Software and offscreen frames only; a window follows its window.
  void resize(int width, int height);

  // Clears the frame (unless the caller covers all of it anyway) and resets the canvas's state
  // stack.
  void begin_frame(Color clear = colors::kBlack, bool clear_frame = true);
  Canvas& canvas() { return *_canvas; }
  // Sends what the canvas batched and shows the frame (window and offscreen).
  void end_frame();
  // Waits until the frame's drawing is done (accelerated renderers draw asynchronously).
  void finish();
  // Hands what is queued so far to the driver without waiting for it: a renderer that fills
  // on other threads starts on it while the rest of the frame is built.
  void submit();
  // The frame drawn so far, as RGBA8. Take it before end_frame on a window; the software and
  // offscreen frames can also be read after it.
  Image screenshot();

  // Off: canvases do all their work (every item's drawing, batching, uploads) but hand nothing
  // to SDL to fill, so frames stay blank and cost little (the monkey's runs).
  void set_rasterize(bool on) { _rasterize = on; }
  bool rasterizes() const { return _rasterize; }

  // True when a frame starts with the pixels of the one shown before it (the software surface;
  // a frame that presenting leaves in place): a drawer may then draw only what changed straight
  // onto it, instead of into a picture of the frame copied out whole.
  bool keeps_frame() const { return _keeps_frame; }
  // From now on, as if frames were not kept (tests of the way through a picture of the frame).
  void forget_kept_frame() { _keeps_frame = false; }

  // Counts begin_frame calls: a drawer that keeps what it drew on this device's own frame
  // knows when someone else drew on it.
  uint64_t frames_begun() const { return _frames_begun; }

  const RenderStats& stats() const { return _stats; }
  RenderStats& mutable_stats() { return _stats; }

  // Copies `part` of one target texture to the same place in another of the same size and
  // format, as bytes (a GL framebuffer blit: a CPU rasteriser copies memory instead of sampling
  // a texture per pixel). False, copying nothing, where the renderer cannot.
  bool copy_between(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& part);

  SDL_Renderer* sdl_renderer() const { return _renderer; }
  // The software frame's own pixels (what the renderer draws into when no target is set);
  // null on the other backends.
  SDL_Surface* frame_surface() const { return _surface; }
  // The texture format uploads convert to (the renderer's first, so blits need no conversion).
  uint32_t texture_format() const { return _texture_format; }
  // Unique for the life of the process (textures compare it, never the address).
  uint64_t id() const { return _id; }
  // Expires when the device is destroyed; textures then know their SDL texture is gone.
  const std::shared_ptr<int>& alive_token() const { return _alive; }

 private:
  RenderDevice(RenderBackend backend, SDL_Renderer* renderer, SDL_Window* owned_window,
               SDL_Surface* surface);
  // Whether presenting keeps the frame, tried with two frames of two colours.
  bool _presenting_keeps_frame();

  RenderBackend _backend;
  SDL_Renderer* _renderer = nullptr;
  SDL_Window* _owned_window = nullptr;  // offscreen
  SDL_Surface* _surface = nullptr;      // software
  bool _software = false;
  bool _cpu_fill = false;
  bool _owns_video = false;
  bool _rasterize = true;
  bool _keeps_frame = false;
  const char* _renderer_name = "";
  uint32_t _texture_format = SDL_PIXELFORMAT_ARGB8888;
  uint64_t _id = 0;
  std::shared_ptr<int> _alive;
  std::unique_ptr<Canvas> _canvas;
  RenderStats _stats;
  uint64_t _frames_begun = 0;
  // The GL calls of copy_between, and its two framebuffers; unavailable after a failure.
  struct GlBlit;
  std::unique_ptr<GlBlit> _blit;
  bool _blit_failed = false;
  void (*_gl_flush)() = nullptr;  // submit's
  bool _gl_flush_looked_up = false;
};

}  // namespace engine

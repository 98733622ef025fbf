#include "engine/render/render_device.h"

#include <atomic>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"
#include "engine/render/canvas.h"

namespace engine {

namespace {
std::atomic<uint64_t> g_next_device_id{1};

const char* name_of(SDL_Renderer* r, bool* software, uint32_t* format) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(r, &info) != 0) return "unknown";
  *software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
  // Upload in a format the renderer takes natively; ARGB8888 when it lists none we know.
  *format = SDL_PIXELFORMAT_ARGB8888;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
    Uint32 f = info.texture_formats[i];
    if (f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_ABGR8888) {
      *format = f;
      break;
    }
  }
  return info.name;
}

// Whether the GL driver behind an SDL "opengl*" renderer draws on the CPU; its context is
// current once the renderer exists.
bool gl_fills_on_cpu(const char* renderer_name) {
  if (std::strncmp(renderer_name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
  if (!name) return false;
  for (const char* cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
    if (std::strstr(name, cpu)) return true;
  return false;
}
// A GL driver that rasterises on the CPU (llvmpipe) mallocs and frees its command bins every
// frame; glibc would hand that memory back and fault it in again each time. Kept instead: a
// few MB at most, reused every frame.
void keep_driver_heap() {
#if defined(__GLIBC__)
  static const bool once = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    return true;
  }();
  (void)once;
#endif
}
}  // namespace

RenderDevice::RenderDevice(RenderBackend backend, SDL_Renderer* renderer, SDL_Window* owned_window,
                           SDL_Surface* surface)
    : _backend(backend),
      _renderer(renderer),
      _owned_window(owned_window),
      _surface(surface),
      _id(g_next_device_id++),
      _alive(std::make_shared<int>(0)) {
  _renderer_name = name_of(renderer, &_software, &_texture_format);
  _cpu_fill = _software || gl_fills_on_cpu(_renderer_name);
  _keeps_frame = backend == RenderBackend::kSoftware;
  // Untextured geometry blends with the renderer's draw blend mode.
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _canvas = std::make_unique<Canvas>(*this);
}

// The few GL entry points a framebuffer blit needs, taken from the renderer's context.
struct RenderDevice::GlBlit {
  using GenFramebuffers = void (*)(int, unsigned*);
  using BindFramebuffer = void (*)(unsigned, unsigned);
  using FramebufferTexture2D = void (*)(unsigned, unsigned, unsigned, unsigned, int);
  using CheckFramebufferStatus = unsigned (*)(unsigned);
  using BlitFramebuffer = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);
  using GetIntegerv = void (*)(unsigned, int*);
  using IsEnabled = unsigned char (*)(unsigned);
  using Toggle = void (*)(unsigned);
  static constexpr unsigned kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9;
  static constexpr unsigned kReadBinding = 0x8CAA, kDrawBinding = 0x8CA6;
  static constexpr unsigned kColorAttachment0 = 0x8CE0, kTexture2D = 0x0DE1;
  static constexpr unsigned kTextureBinding2D = 0x8069, kScissorTest = 0x0C11;
  static constexpr unsigned kComplete = 0x8CD5, kColorBufferBit = 0x4000, kNearest = 0x2600;

  GenFramebuffers gen = nullptr;
  BindFramebuffer bind = nullptr;
  FramebufferTexture2D attach = nullptr;
  CheckFramebufferStatus check = nullptr;
  BlitFramebuffer blit = nullptr;
  GetIntegerv get = nullptr;
  IsEnabled is_enabled = nullptr;
  Toggle enable = nullptr, disable = nullptr;
  unsigned fbo[2] = {0, 0};

  bool load() {
    const auto f = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    gen = reinterpret_cast<GenFramebuffers>(f("glGenFramebuffers"));
    bind = reinterpret_cast<BindFramebuffer>(f("glBindFramebuffer"));
    attach = reinterpret_cast<FramebufferTexture2D>(f("glFramebufferTexture2D"));
    check = reinterpret_cast<CheckFramebufferStatus>(f("glCheckFramebufferStatus"));
    blit = reinterpret_cast<BlitFramebuffer>(f("glBlitFramebuffer"));
    get = reinterpret_cast<GetIntegerv>(f("glGetIntegerv"));
    is_enabled = reinterpret_cast<IsEnabled>(f("glIsEnabled"));
    enable = reinterpret_cast<Toggle>(f("glEnable"));
    disable = reinterpret_cast<Toggle>(f("glDisable"));
    if (!(gen && bind && attach && check && blit && get && is_enabled && enable && disable))
      return false;
    gen(2, fbo);
    return fbo[0] && fbo[1];
  }
  // The GL name of an SDL texture, 0 when it is not a whole 2D texture.
  unsigned name_of(SDL_Texture* t) const {
    float w = 0, h = 0;
    if (SDL_GL_BindTexture(t, &w, &h) != 0) return 0;
    int name = 0;
    get(kTextureBinding2D, &name);
    SDL_GL_UnbindTexture(t);
    return w == 1.0f && h == 1.0f && name > 0 ? unsigned(name) : 0;
  }
};

bool RenderDevice::copy_between(SDL_Texture* from, SDL_Texture* to, const SDL_Rect& part) {
  if (_software || _blit_failed || !from || !to || part.w <= 0 || part.h <= 0) return false;
  // Desktop GL only: SDL's GLES renderers may lack framebuffer blits.
  if (std::strcmp(_renderer_name, "opengl") != 0) return false;
  _canvas->flush();
  // SDL's queued drawing goes first; its own state is put back as it was below.
  SDL_RenderFlush(_renderer);
  if (!_blit) {
    _blit = std::make_unique<GlBlit>();
    if (!_blit->load()) {
      _blit_failed = true;
      return false;
    }
  }
  GlBlit& g = *_blit;
  const unsigned src = g.name_of(from), dst = g.name_of(to);
  if (!src || !dst) return false;
  int read_was = 0, draw_was = 0;
  g.get(GlBlit::kReadBinding, &read_was);
  g.get(GlBlit::kDrawBinding, &draw_was);
  const bool scissor = g.is_enabled(GlBlit::kScissorTest) != 0;
  g.bind(GlBlit::kReadFramebuffer, g.fbo[0]);
  g.attach(GlBlit::kReadFramebuffer, GlBlit::kColorAttachment0, GlBlit::kTexture2D, src, 0);
  g.bind(GlBlit::kDrawFramebuffer, g.fbo[1]);
  g.attach(GlBlit::kDrawFramebuffer, GlBlit::kColorAttachment0, GlBlit::kTexture2D, dst, 0);
  const bool complete = g.check(GlBlit::kReadFramebuffer) == GlBlit::kComplete &&
                        g.check(GlBlit::kDrawFramebuffer) == GlBlit::kComplete;
  if (complete) {
    if (scissor) g.disable(GlBlit::kScissorTest);
    // Both textures hold the screen's rows in the same order (SDL draws targets unflipped).
    const int x1 = part.x + part.w, y1 = part.y + part.h;
    g.blit(part.x, part.y, x1, y1, part.x, part.y, x1, y1, GlBlit::kColorBufferBit,
           GlBlit::kNearest);
    if (scissor) g.enable(GlBlit::kScissorTest);
  } else {
    log_warning("No framebuffer copies on this GL driver: pictures are drawn as textures");
    _blit_failed = true;
  }
  g.bind(GlBlit::kReadFramebuffer, unsigned(read_was));
  g.bind(GlBlit::kDrawFramebuffer, unsigned(draw_was));
  return complete;
}

RenderDevice::~RenderDevice() {
  _blit.reset();  // its framebuffers go with the renderer's context
  _canvas.reset();
  _alive.reset();  // textures stop using their SDL textures, which SDL frees with the renderer
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_owned_window) SDL_DestroyWindow(_owned_window);
  if (_owns_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<RenderDevice> RenderDevice::create_for_window(SDL_Window* window, bool vsync) {
  if (!window) {
    log_error("Failed to create a renderer: no window");
    return nullptr;
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  if (!r) {
    log_warning("No accelerated renderer (%s); drawing in software", SDL_GetError());
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    log_error("Failed to create a renderer: %s", SDL_GetError());
    return nullptr;
  }
  keep_driver_heap();
  return std::unique_ptr<RenderDevice>(
      new RenderDevice(RenderBackend::kWindow, r, nullptr, nullptr));
}

std::unique_ptr<RenderDevice> RenderDevice::create_software(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    log_error("Failed to create a %dx%d frame: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    log_error("Failed to create the software renderer: %s", SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::unique_ptr<RenderDevice>(new RenderDevice(RenderBackend::kSoftware, r, nullptr, s));
}

std::unique_ptr<RenderDevice> RenderDevice::create_offscreen(int width, int height) {
  bool started = false;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // The environment's driver choice (tests set "dummy") must not win here.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
      log_warning("The offscreen video driver is not available: %s", SDL_GetError());
      return nullptr;
    }
    started = true;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "offscreen") != 0) {
    log_warning("Offscreen rendering needs the offscreen video driver, not %s",
                driver ? driver : "none");
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  // 2D drawing tests no depth; a frame without depth or stencil lets a CPU rasteriser take its
  // fast paths (as it already does in the pictures drawn offscreen).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_Window* w = SDL_CreateWindow("offscreen", 0, 0, std::max(1, width), std::max(1, height),
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) {
    log_warning("No accelerated offscreen renderer: %s", SDL_GetError());
    if (w) SDL_DestroyWindow(w);
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  keep_driver_heap();
  auto dev =
      std::unique_ptr<RenderDevice>(new RenderDevice(RenderBackend::kOffscreen, r, w, nullptr));
  dev->_owns_video = started;
  dev->_keeps_frame = dev->_presenting_keeps_frame();
  return dev;
}

bool RenderDevice::_presenting_keeps_frame() {
  // A window's frames usually take turns (the one drawn into next holds pixels from two frames
  // back, or nothing defined); the offscreen driver's single frame stays as it was drawn. A
  // pixel read after two presents of two colours tells which.
  const auto frame_of = [this](Uint8 red) {
    SDL_SetRenderDrawColor(_renderer, red, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderPresent(_renderer);
  };
  frame_of(1);
  frame_of(2);
  uint8_t px[4] = {0, 0, 0, 0};
  const SDL_Rect one{0, 0, 1, 1};
  const bool read = SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4) == 0;
  return read && px[0] == 2 && px[1] == 0 && px[2] == 0 && px[3] == 255;
}

Vector2i RenderDevice::get_output_size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return {w, h};
}

void RenderDevice::resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (_backend == RenderBackend::kOffscreen && _owned_window) {
    SDL_SetWindowSize(_owned_window, width, height);
    return;
  }
  if (_backend != RenderBackend::kSoftware) return;
  if (_surface && _surface->w == width && _surface->h == height) return;
  // The software renderer is bound to its surface: replace both. Textures re-upload themselves
  // because the device id changes.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    log_error("Failed to resize the frame to %dx%d: %s", width, height, SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return;
  }
  _canvas.reset();
  _alive = std::make_shared<int>(0);
  SDL_DestroyRenderer(_renderer);
  SDL_FreeSurface(_surface);
  _renderer = r;
  _surface = s;
  _id = g_next_device_id++;
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  _canvas = std::make_unique<Canvas>(*this);
}

void RenderDevice::begin_frame(Color clear, bool clear_frame) {
  _stats = {};
  ++_frames_begun;
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, clear.r8(), clear.g8(), clear.b8(), clear.a8());
  if (clear_frame) SDL_RenderClear(_renderer);
  _canvas->begin();
}

void RenderDevice::end_frame() {
  _canvas->flush();
  if (_backend != RenderBackend::kSoftware)
    SDL_RenderPresent(_renderer);
  else
    SDL_RenderFlush(_renderer);
}

void RenderDevice::finish() {
  _canvas->flush();
  // Reading one pixel waits for every queued command.
  uint32_t px = 0;
  SDL_Rect one{0, 0, 1, 1};
  SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
}

void RenderDevice::submit() {
  if (_software) return;
  _canvas->flush();
  SDL_RenderFlush(_renderer);
  // SDL hands its queue to GL, which may still hold it back until a flush.
  if (!_gl_flush_looked_up) {
    _gl_flush_looked_up = true;
    if (std::strncmp(_renderer_name, "opengl", 6) == 0)
      _gl_flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  }
  if (_gl_flush) _gl_flush();
}

Image RenderDevice::screenshot() {
  _canvas->flush();
  Vector2i size = get_output_size();
  Image img(size.x, size.y);
  if (img.is_empty()) return img;
  // Read without a clip rect: SDL reads relative to the viewport, never the clip.
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.data().data(),
                           img.pitch()) != 0) {
    log_error("Failed to read the frame: %s", SDL_GetError());
    return {};
  }
  return img;
}

}  // namespace engine

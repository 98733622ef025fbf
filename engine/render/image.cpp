/*
 * Loads, saves and edits pictures held as tightly packed RGBA bytes, four per pixel, rows from the
 * top. The loaders decode through SDL_image into a surface, copy it with from_surface and free it,
 * so an Image owns its pixels and keeps no SDL object. Saving goes the other way, through a
 * temporary surface that borrows the pixels. File paths pass through the installed resolver first.
 * A failed load is logged and gives an empty image. The pixel operations clip to the image bounds,
 * and those returning an Image leave the source unchanged.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/resource_path.h"

namespace engine {

namespace {

// Built on first use, so a resolver can be installed before anything else here has run.
RenderPathResolver& resolver() {
  static RenderPathResolver r;
  return r;
}

// Once, whichever thread decodes first (pictures from outside are decoded on a worker).
void ensure_img_init() {
  // The initialiser of a local static runs once even when threads race for it. A failure is
  // therefore logged once and not retried.
  static const bool ready = [] {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0) return true;
    log_warning("SDL_image PNG support did not initialise: %s", IMG_GetError());
    return false;
  }();
  (void)ready;
}

// An SDL_RWops that appends everything written to a std::vector.
struct VectorWriter {
  std::vector<uint8_t>* out;
  // Write position; a seek may put it beyond the end of `out`.
  size_t pos = 0;
};

Sint64 vw_size(SDL_RWops* rw) {
  auto* w = static_cast<VectorWriter*>(rw->hidden.unknown.data1);
  return Sint64(w->out->size());
}
// Seeking before the start fails with -1 and leaves the position alone. Seeking past the end is
// allowed, and the vector grows only at the next write.
Sint64 vw_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* w = static_cast<VectorWriter*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET   ? 0
                : whence == RW_SEEK_CUR ? Sint64(w->pos)
                                        : Sint64(w->out->size());
  Sint64 p = base + offset;
  if (p < 0) return -1;
  w->pos = size_t(p);
  return p;
}
// The stream is for writing only; 0 tells SDL that nothing was read.
size_t vw_read(SDL_RWops*, void*, size_t, size_t) {
  return 0;
}
size_t vw_write(SDL_RWops* rw, const void* ptr, size_t size, size_t num) {
  auto* w = static_cast<VectorWriter*>(rw->hidden.unknown.data1);
  size_t n = size * num;
  // Grows only by what reaches past the end, so a write after seeking back overwrites bytes in
  // place. With 10 bytes held and pos 8, writing 4 makes the size 12.
  if (w->pos + n > w->out->size()) w->out->resize(w->pos + n);
  std::memcpy(w->out->data() + w->pos, ptr, n);
  w->pos += n;
  // SDL expects the number of objects written, not bytes.
  return num;
}
// Frees the stream alone; the vector belongs to whoever made the writer.
int vw_close(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// SDL_image leaks its parse when an SVG has no size; such files are refused before it sees them.
bool svg_has_size(const char* data, size_t size) {
  // A text search, not a parse. Only the opening svg tag counts, so a width on a child element
  // does not make the file pass; if the tag is not closed, the rest of the text is searched.
  std::string_view text(data, size);
  size_t open = text.find("<svg");
  if (open == std::string_view::npos) return false;
  size_t close = text.find('>', open);
  std::string_view tag =
      text.substr(open, close == std::string_view::npos ? text.npos : close - open);
  return tag.find("viewBox") != std::string_view::npos ||
         tag.find("width") != std::string_view::npos;
}

// Leaves `rw` open for the caller to close. On null the reason is in the SDL error string, which
// the callers log.
SDL_Surface* load_svg_rw(SDL_RWops* rw, int width, int height) {
  // IMG_LoadSizedSVG_RW reads the whole stream anyway; read it once here to check it.
  size_t size = 0;
  void* data = SDL_LoadFile_RW(rw, &size, 0);
  if (!data) return nullptr;
  SDL_Surface* s = nullptr;
  if (!svg_has_size(static_cast<const char*>(data), size)) {
    IMG_SetError("not an SVG with a size");
  } else {
    // This stream reads `data` in place, so the buffer is freed only after decoding.
    SDL_RWops* mem = SDL_RWFromConstMem(data, int(size));
    if (mem) {
      s = IMG_LoadSizedSVG_RW(mem, width, height);
      SDL_RWclose(mem);
    }
  }
  SDL_free(data);
  return s;
}

}  // namespace

void set_render_path_resolver(RenderPathResolver r) {
  resolver() = std::move(r);
}

// Without a resolver the path is used as it stands.
std::string resolve_render_path(const std::string& path) {
  auto& r = resolver();
  return r ? r(path) : path;
}

Image::Image(int width, int height, Color fill_color) {
  // A size that is not positive leaves the image empty.
  if (width <= 0 || height <= 0) return;
  _width = width;
  _height = height;
  // Widening to size_t first keeps the product out of int arithmetic, which large pictures would
  // overflow.
  _data.resize(size_t(width) * height * 4);
  fill(fill_color);
}

// The caller keeps ownership of `surface`; a null one gives an empty image.
Image Image::from_surface(SDL_Surface* surface) {
  Image img;
  if (!surface) return img;
  // Decoders mostly hand RGBA32 already (SVGs always): then the pixels are copied just once.
  const bool same = surface->format->format == SDL_PIXELFORMAT_RGBA32;
  SDL_Surface* conv = same ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) {
    log_error("Failed to convert image: %s", SDL_GetError());
    return img;
  }
  img._width = conv->w;
  img._height = conv->h;
  const size_t row = size_t(conv->w) * 4;
  SDL_LockSurface(conv);
  const auto* pixels = static_cast<const uint8_t*>(conv->pixels);
  // Surface rows may be padded: a 3 pixel row is 12 bytes, but its pitch could be 16. Padded rows
  // are copied one by one to drop the gap.
  if (size_t(conv->pitch) == row) {
    img._data.assign(pixels, pixels + row * size_t(conv->h));
  } else {
    img._data.resize(row * size_t(conv->h));
    for (int y = 0; y < conv->h; ++y)
      std::memcpy(img._data.data() + size_t(y) * row, pixels + size_t(y) * conv->pitch, row);
  }
  SDL_UnlockSurface(conv);
  // Only a converted copy is ours to free.
  if (!same) SDL_FreeSurface(conv);
  return img;
}

Image Image::load(const std::string& path) {
  ensure_img_init();
  std::string real = resolve_render_path(path);
  SDL_Surface* s = IMG_Load(real.c_str());
  if (!s) {
    log_error("Failed to load image %s: %s", path, IMG_GetError());
    return {};
  }
  Image img = from_surface(s);
  SDL_FreeSurface(s);
  return img;
}

Image Image::load_from_buffer(const uint8_t* data, size_t size) {
  ensure_img_init();
  if (!data || size == 0) {
    log_error("Failed to load image from memory: no data");
    return {};
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  // The 1 makes SDL_image close the stream, also when decoding fails.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    log_error("Failed to load image from memory: %s", IMG_GetError());
    return {};
  }
  Image img = from_surface(s);
  SDL_FreeSurface(s);
  return img;
}

Image Image::load_svg(const std::string& path, int width, int height) {
  std::string real = resolve_render_path(path);
  SDL_RWops* rw = SDL_RWFromFile(real.c_str(), "rb");
  if (!rw) {
    log_error("Failed to load image %s: %s", path, SDL_GetError());
    return {};
  }
  SDL_Surface* s = load_svg_rw(rw, width, height);
  // Closed before the result is checked, so both outcomes release the file.
  SDL_RWclose(rw);
  if (!s) {
    log_error("Failed to load image %s: %s", path, IMG_GetError());
    return {};
  }
  Image img = from_surface(s);
  SDL_FreeSurface(s);
  return img;
}

Image Image::load_svg_from_buffer(const uint8_t* data, size_t size, int width, int height) {
  if (!data || size == 0) {
    log_error("Failed to load SVG from memory: no data");
    return {};
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  SDL_Surface* s = rw ? load_svg_rw(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) {
    log_error("Failed to load SVG from memory: %s", IMG_GetError());
    return {};
  }
  Image img = from_surface(s);
  SDL_FreeSurface(s);
  return img;
}

// The surface borrows this image's pixels: free it before the image is changed or destroyed, and
// only read through it, as the const_cast drops const. Freeing it leaves the pixels alone.
SDL_Surface* Image::to_surface_view() const {
  if (is_empty()) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_data.data()), _width, _height, 32,
                                            pitch(), SDL_PIXELFORMAT_RGBA32);
}

bool Image::save_png(const std::string& path) const {
  ensure_img_init();
  if (is_empty()) {
    log_error("Failed to save image %s: the image is empty", path);
    return false;
  }
  SDL_Surface* s = to_surface_view();
  std::string real = resolve_render_path(path);
  int rc = s ? IMG_SavePNG(s, real.c_str()) : -1;
  if (rc != 0) log_error("Failed to save image %s: %s", path, IMG_GetError());
  SDL_FreeSurface(s);
  return rc == 0;
}

std::vector<uint8_t> Image::save_png_to_buffer() const {
  ensure_img_init();
  std::vector<uint8_t> out;
  if (is_empty()) {
    log_error("Failed to encode image: the image is empty");
    return out;
  }
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return out;
  VectorWriter writer{&out};
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = vw_size;
  rw->seek = vw_seek;
  rw->read = vw_read;
  rw->write = vw_write;
  rw->close = vw_close;
  rw->hidden.unknown.data1 = &writer;
  SDL_Surface* s = to_surface_view();
  // Saving closes the stream through vw_close; without a surface nothing would, so it is freed by
  // hand.
  int rc = s ? IMG_SavePNG_RW(s, rw, 1) : (SDL_FreeRW(rw), -1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    log_error("Failed to encode image: %s", IMG_GetError());
    // Drops a partly written PNG, so an empty result means failure.
    out.clear();
  }
  return out;
}

Color Image::get_pixel(int x, int y) const {
  const uint8_t* p = pixel_ptr(x, y);
  if (!p) return colors::kTransparent;
  return Color::from_rgba8(p[0], p[1], p[2], p[3]);
}

// Null outside the image. In a picture 10 wide, (3, 2) lies at byte (2 * 10 + 3) * 4 = 92.
const uint8_t* Image::pixel_ptr(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
  return _data.data() + (size_t(y) * _width + x) * 4;
}

void Image::set_pixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* p = _data.data() + (size_t(y) * _width + x) * 4;
  p[0] = c.r8();
  p[1] = c.g8();
  p[2] = c.b8();
  p[3] = c.a8();
}

void Image::fill(Color c) {
  uint8_t px[4] = {c.r8(), c.g8(), c.b8(), c.a8()};
  for (size_t i = 0; i < _data.size(); i += 4) std::memcpy(&_data[i], px, 4);
}

// The result holds only the part inside the image and may be smaller than asked: on a picture 10
// wide, x = -2 with width 5 gives columns 0 to 2.
Image Image::crop(int x, int y, int width, int height) const {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(_width, x + width), y1 = std::min(_height, y + height);
  if (x1 <= x0 || y1 <= y0) return {};
  Image out(x1 - x0, y1 - y0);
  for (int row = y0; row < y1; ++row)
    std::memcpy(out._data.data() + size_t(row - y0) * out.pitch(), pixel_ptr(x0, row),
                size_t(x1 - x0) * 4);
  return out;
}

Image Image::resized(int width, int height) const {
  if (width <= 0 || height <= 0 || is_empty()) return {};
  Image out(width, height);
  // Sample at pixel centres so an up-then-down scale keeps the picture in place.
  float sx = float(_width) / width, sy = float(_height) / height;
  for (int y = 0; y < height; ++y) {
    // Halving a height of 4 gives sy = 2, so row 0 samples at 0.5 * 2 - 0.5 = 0.5, midway between
    // source rows 0 and 1. The clamp repeats the edge rows where the centre falls outside.
    float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, float(_height - 1));
    int y0 = int(fy);
    int y1 = std::min(y0 + 1, _height - 1);
    float ty = fy - y0;
    for (int x = 0; x < width; ++x) {
      float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, float(_width - 1));
      int x0 = int(fx);
      int x1 = std::min(x0 + 1, _width - 1);
      float tx = fx - x0;
      const uint8_t* a = pixel_ptr(x0, y0);
      const uint8_t* b = pixel_ptr(x1, y0);
      const uint8_t* c = pixel_ptr(x0, y1);
      const uint8_t* d = pixel_ptr(x1, y1);
      uint8_t* o = out._data.data() + (size_t(y) * width + x) * 4;
      // Weight colour by alpha so transparent neighbours do not darken the edges.
      float wa = (1 - tx) * (1 - ty) * a[3], wb = tx * (1 - ty) * b[3];
      float wc = (1 - tx) * ty * c[3], wd = tx * ty * d[3];
      float alpha = wa + wb + wc + wd;
      for (int k = 0; k < 3; ++k) {
        // Midway between opaque red and a clear pixel, alpha is 127.5 and red is 255 * 127.5 /
        // 127.5 = 255, so the edge stays full red. Where all four are clear, the test avoids
        // dividing by zero.
        float v = alpha > 0 ? (a[k] * wa + b[k] * wb + c[k] * wc + d[k] * wd) / alpha : 0.0f;
        o[k] = uint8_t(std::clamp(std::lround(v), 0L, 255L));
      }
      o[3] = uint8_t(std::clamp(std::lround(alpha), 0L, 255L));
    }
  }
  return out;
}

// Overwrites pixels, alpha included, without blending. Parts outside are clipped: at x = -3,
// source column 3 lands in column 0. The copied rows must not overlap in memory, as memcpy
// requires.
void Image::blit(const Image& src, int x, int y) {
  int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
  int sx1 = std::min(src._width, _width - x), sy1 = std::min(src._height, _height - y);
  if (sx1 <= sx0 || sy1 <= sy0) return;
  for (int row = sy0; row < sy1; ++row)
    std::memcpy(_data.data() + (size_t(row + y) * _width + (sx0 + x)) * 4, src.pixel_ptr(sx0, row),
                size_t(sx1 - sx0) * 4);
}

// Moves whole pixels, since reversing the bytes of a row would also swap the channels.
Image Image::flipped_x() const {
  Image out = *this;
  for (int y = 0; y < _height; ++y)
    for (int x = 0; x < _width; ++x)
      std::memcpy(out._data.data() + (size_t(y) * _width + x) * 4, pixel_ptr(_width - 1 - x, y), 4);
  return out;
}

Image Image::flipped_y() const {
  Image out = *this;
  for (int y = 0; y < _height; ++y)
    std::memcpy(out._data.data() + size_t(y) * pitch(), pixel_ptr(0, _height - 1 - y), pitch());
  return out;
}

}  // namespace engine

/*
 * Keeps a picture's pixels in memory and builds SDL textures from them on demand. Changes to
 * _image go through _mark_dirty, which grows one dirty rectangle, and get_sdl_texture later
 * uploads that area. A second, unblended texture holds just the rectangle declared or found
 * opaque, and is dropped when that rectangle or the pixels change. An SVG can be deferred, with
 * only its size known, so methods that need pixels call _load_deferred first. TextureCache shares
 * loaded textures by path.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_header.h"
#include "engine/render/render_device.h"
#include "engine/render/software_blit.h"

namespace engine {

namespace {
// RGBA8 rows into the device's texture format, packed; false (logged) when SDL cannot.
bool to_device_format(const RenderDevice& device, const uint8_t* src, int pitch, int w, int h,
                      uint8_t* out) {
  // The common little-endian case swaps bytes directly and skips SDL's general converter. Both
  // paths write rows of w * 4 bytes without padding, so out must hold w * h * 4 bytes.
  if (device.texture_format() == SDL_PIXELFORMAT_ARGB8888 && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    rgba_to_argb(src, pitch, w, h, out, w * 4);
    return true;
  }
  if (SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, src, pitch, device.texture_format(), out,
                        w * 4) == 0)
    return true;
  log_error("Failed to convert a texture's pixels: %s", SDL_GetError());
  return false;
}
}  // namespace

Texture::Texture(Image image) : _image(std::move(image)) {
  _mark_dirty(0, 0, _image.get_width(), _image.get_height());
}

Texture::~Texture() {
  _release();
}

Ref<Texture> Texture::create(Image image) {
  if (image.is_empty()) {
    log_error("Failed to create a texture: the image is empty");
    return nullptr;
  }
  return make_ref<Texture>(std::move(image));
}

static bool ends_with_svg(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".svg";
}

Ref<Texture> Texture::load(const std::string& path) {
  Image img = ends_with_svg(path) ? Image::load_svg(path, 0, 0) : Image::load(path);
  if (img.is_empty()) return nullptr;  // already logged
  return make_ref<Texture>(std::move(img));
}

Ref<Texture> Texture::load_svg(const std::string& path, int width, int height) {
  Image img = Image::load_svg(path, width, height);
  if (img.is_empty()) return nullptr;
  return make_ref<Texture>(std::move(img));
}

Ref<Texture> Texture::from_svg_text(std::string_view svg, int width, int height) {
  Image img = Image::load_svg_from_buffer(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(),
                                          width, height);
  if (img.is_empty()) return nullptr;
  return make_ref<Texture>(std::move(img));
}

Ref<Texture> Texture::load_svg_deferred(const std::string& path) {
  const std::optional<Vector2i> size = read_svg_file_size(path);
  // Without a readable size there is nothing to report before loading, so the file is loaded at
  // once.
  if (!size) return load(path);
  auto t = make_ref<Texture>();
  t->_deferred = true;
  t->_deferred_path = path;
  t->_deferred_size = *size;
  return t;
}

void Texture::_load_deferred() const {
  if (!_deferred) return;
  // Cleared before the load, so a file that fails is not read again on each use.
  _deferred = false;
  _image = Image::load_svg(_deferred_path, 0, 0);
  if (_image.get_size() != _deferred_size)
    log_error("The picture %s is %dx%d, not the %dx%d it declares", _deferred_path,
              _image.get_width(), _image.get_height(), _deferred_size.x, _deferred_size.y);
  const_cast<Texture*>(this)->_mark_dirty(0, 0, _image.get_width(), _image.get_height());
}

bool Texture::fill_deferred(Image image) {
  // Takes pixels decoded elsewhere only while the load is still pending and only at the declared
  // size, which callers may already have used. On false the texture is unchanged.
  if (!_deferred || image.get_size() != _deferred_size) return false;
  _deferred = false;
  _image = std::move(image);
  _mark_dirty(0, 0, _image.get_width(), _image.get_height());
  return true;
}

void Texture::_release() {
  // Must come before _device_alive is reset, because the opaque texture is checked against the
  // same token. Once the device is gone, the handles are just forgotten, as SDL destroys textures
  // along with their renderer.
  _release_opaque();
  if (_sdl && !_device_alive.expired()) SDL_DestroyTexture(_sdl);
  _sdl = nullptr;
  _device_id = 0;
  _device_alive.reset();
}

void Texture::_release_opaque() {
  if (_sdl_opaque && !_device_alive.expired()) SDL_DestroyTexture(_sdl_opaque);
  _sdl_opaque = nullptr;
  // The row spans are computed from _opaque as well as the image, so they go stale together with
  // the opaque copy.
  _rows_known = false;
}

// For changed pixels: the old rectangle may no longer be opaque, so it has to be set or searched
// for again.
void Texture::_forget_opaque() {
  _release_opaque();
  _opaque = SDL_Rect{0, 0, 0, 0};
}

void Texture::_mark_dirty(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  _frame_pixels_known = false;
  if (_dirty.w <= 0) {
    _dirty = SDL_Rect{x, y, w, h};
    return;
  }
  // Grows to the box around both areas: {0,0,2,2} joined with {5,1,1,3} becomes {0,0,6,4}. Pixels
  // between them are uploaded too, which is harmless as they come from the same image.
  int x0 = std::min(_dirty.x, x), y0 = std::min(_dirty.y, y);
  int x1 = std::max(_dirty.x + _dirty.w, x + w), y1 = std::max(_dirty.y + _dirty.h, y + h);
  _dirty = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Shared by all textures and raised only by set_image; update_region leaves it as it is.
uint64_t g_content_generation = 0;
}  // namespace

uint64_t Texture::get_content_generation() {
  return g_content_generation;
}

void Texture::set_image(Image image) {
  ++g_content_generation;
  // A picture still waiting to load is replaced, so its file is never read.
  _deferred = false;
  bool same_size = image.get_size() == _image.get_size();
  _image = std::move(image);
  _forget_opaque();
  // At an equal size the SDL texture is kept and only refilled.
  if (!same_size) _release();
  // Reset first, because the old area could reach outside a smaller new picture.
  _dirty = SDL_Rect{0, 0, 0, 0};
  _mark_dirty(0, 0, _image.get_width(), _image.get_height());
}

void Texture::update_region(const Image& src, int x, int y) {
  _load_deferred();
  _image.blit(src, x, y);
  _forget_opaque();
  // Clipped as the source may hang over an edge: 5 columns placed at x = -2 mark only columns 0 to
  // 2. A source wholly outside gives a size of zero or less, which _mark_dirty ignores.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(_image.get_width(), x + src.get_width());
  int y1 = std::min(_image.get_height(), y + src.get_height());
  _mark_dirty(x0, y0, x1 - x0, y1 - y0);
}

void Texture::set_opaque_rect(const SDL_Rect& rect) {
  // Kept within the picture, so a copy never reads past it.
  const int x0 = std::clamp(rect.x, 0, get_width()), y0 = std::clamp(rect.y, 0, get_height());
  // The right edge is taken from the unclamped x, so a rectangle is cut and not shifted: x = -10
  // with a width of 50 ends at 40.
  const int x1 = std::clamp(rect.x + std::max(rect.w, 0), x0, get_width());
  const int y1 = std::clamp(rect.y + std::max(rect.h, 0), y0, get_height());
  _release_opaque();
  _opaque = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

void Texture::mark_opaque_rect() {
  _load_deferred();
  const int w = _image.get_width(), h = _image.get_height();
  // The largest rectangle under each row's histogram of opaque runs upwards.
  std::vector<int> run(size_t(w) + 1, 0), stack;
  stack.reserve(size_t(w) + 1);
  SDL_Rect best{0, 0, 0, 0};
  int64_t best_area = 0;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = _image.pixel_ptr(0, y);
    // run[x] is the number of opaque pixels in a row ending at this one, going up; only an alpha
    // of 255 counts. The extra last entry stays 0 and empties the stack at the end of each row.
    for (int x = 0; x < w; ++x) run[size_t(x)] = row[4 * x + 3] == 255 ? run[size_t(x)] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= w; ++x) {
      // The stack holds columns of rising height. For runs 2, 3, 1, reaching the 1 closes height 3
      // over one column (area 3), then height 2 over two columns (area 4), and the second wins.
      while (!stack.empty() && run[size_t(stack.back())] >= run[size_t(x)]) {
        const int height = run[size_t(stack.back())];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        if (int64_t(height) * (x - left) > best_area) {
          best_area = int64_t(height) * (x - left);
          best = SDL_Rect{left, y - height + 1, x - left, height};
        }
      }
      stack.push_back(x);
    }
  }
  _release_opaque();
  _opaque = best;
}

SDL_Texture* Texture::get_sdl_opaque_texture(RenderDevice& device) {
  // get_sdl_texture comes first because it loads deferred pixels and, for another or a lost
  // device, releases both textures, so an _sdl_opaque that remains belongs to this device.
  if (_opaque.w <= 0 || _opaque.h <= 0 || !get_sdl_texture(device)) return nullptr;
  if (_sdl_opaque) return _sdl_opaque;
  _sdl_opaque = SDL_CreateTexture(device.sdl_renderer(), device.texture_format(),
                                  SDL_TEXTUREACCESS_STATIC, _opaque.w, _opaque.h);
  if (!_sdl_opaque) {
    log_error("Failed to create a %dx%d texture: %s", _opaque.w, _opaque.h, SDL_GetError());
    _opaque = SDL_Rect{0, 0, 0, 0};  // blended whole from now on
    return nullptr;
  }
  SDL_SetTextureBlendMode(_sdl_opaque, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(_sdl_opaque, SDL_ScaleModeNearest);  // copied pixel for pixel
  std::vector<uint8_t> pixels(size_t(_opaque.w) * _opaque.h * 4);
  if (to_device_format(device, _image.pixel_ptr(_opaque.x, _opaque.y), _image.pitch(), _opaque.w,
                       _opaque.h, pixels.data()))
    SDL_UpdateTexture(_sdl_opaque, nullptr, pixels.data(), _opaque.w * 4);
  return _sdl_opaque;
}

std::span<const RowSpan> Texture::get_row_spans() {
  _load_deferred();
  if (!_rows_known) {
    find_row_spans(_image, _opaque, _rows);
    _rows_known = true;
  }
  return _rows;
}

std::span<const uint32_t> Texture::get_frame_pixels() {
  _load_deferred();
  // _mark_dirty clears this flag, so the converted copy is rebuilt on the first request after a
  // change.
  if (!_frame_pixels_known) {
    const int w = _image.get_width(), h = _image.get_height();
    _frame_pixels.resize(size_t(w) * size_t(h));
    if (w > 0 && h > 0)
      rgba_to_argb(_image.pixel_ptr(0, 0), _image.pitch(), w, h,
                   reinterpret_cast<uint8_t*>(_frame_pixels.data()), w * 4);
    _frame_pixels_known = true;
  }
  return _frame_pixels;
}

void Texture::set_filter(TextureFilter filter) {
  if (filter == _filter) return;
  _filter = filter;
  // Only noted here; get_sdl_texture applies it, since there may be no SDL texture yet.
  _filter_dirty = true;
}

SDL_Texture* Texture::get_sdl_texture(RenderDevice& device) {
  _load_deferred();
  if (_image.is_empty()) return nullptr;
  if (_sdl && (_device_id != device.id() || _device_alive.expired())) _release();
  if (!_sdl) {
    _sdl = SDL_CreateTexture(device.sdl_renderer(), device.texture_format(),
                             SDL_TEXTUREACCESS_STATIC, _image.get_width(), _image.get_height());
    if (!_sdl) {
      log_error("Failed to create a %dx%d texture: %s", _image.get_width(), _image.get_height(),
                SDL_GetError());
      return nullptr;
    }
    _device_id = device.id();
    _device_alive = device.alive_token();
    SDL_SetTextureBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    _filter_dirty = true;
    // A new SDL texture holds no pixels, so the whole picture is uploaded whatever was marked
    // before.
    _dirty = SDL_Rect{0, 0, _image.get_width(), _image.get_height()};
  }
  if (_filter_dirty) {
    SDL_SetTextureScaleMode(
        _sdl, _filter == TextureFilter::kNearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    _filter_dirty = false;
  }
  if (_dirty.w > 0 && _dirty.h > 0) {
    // Convert only the changed rows into the device's format.
    static thread_local std::vector<uint8_t> scratch;
    // One buffer per thread is reused between uploads. Rows are packed in it, so the upload pitch
    // is the dirty width, while the source is read with the image's own pitch.
    scratch.resize(size_t(_dirty.w) * _dirty.h * 4);
    const uint8_t* src = _image.pixel_ptr(_dirty.x, _dirty.y);
    if (to_device_format(device, src, _image.pitch(), _dirty.w, _dirty.h, scratch.data()))
      SDL_UpdateTexture(_sdl, &_dirty, scratch.data(), _dirty.w * 4);
    _dirty = SDL_Rect{0, 0, 0, 0};
  }
  return _sdl;
}

namespace {
std::unordered_map<std::string, Ref<Texture>>& cache() {
  static std::unordered_map<std::string, Ref<Texture>> c;
  return c;
}
}  // namespace

Ref<Texture> TextureCache::get(const std::string& path) {
  auto& c = cache();
  auto it = c.find(path);
  if (it != c.end()) return it->second;
  Ref<Texture> t = ends_with_svg(path) ? Texture::load_svg_deferred(path) : Texture::load(path);
  // Failures are not stored, so the next request for that path tries again. The key is the exact
  // string: two spellings of one path give two textures.
  if (t) c.emplace(path, t);
  return t;
}

void TextureCache::remove(const std::string& path) {
  cache().erase(path);
}

void TextureCache::clear() {
  cache().clear();
}

}  // namespace engine

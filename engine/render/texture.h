#pragma once
// A picture the renderer can draw. It keeps its Image and uploads it to a device on first use
// (and again after a change), so textures can be made before any renderer exists and survive
// a renderer being replaced.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/render/image.h"
#include "engine/render/software_blit.h"

namespace engine {

class RenderDevice;

enum class TextureFilter { kLinear, kNearest };

class Texture : public RefCounted {
 public:
  Texture() = default;
  explicit Texture(Image image);
  ~Texture() override;

  // nullptr (and a log line) when the image is empty.
  static Ref<Texture> create(Image image);
  // PNG and the other formats SDL_image reads; an .svg file is rasterised at its own size.
  static Ref<Texture> load(const std::string& path);
  static Ref<Texture> load_svg(const std::string& path, int width, int height);
  // SVG text (a picture written in the code) rasterised at width x height; null when unreadable.
  static Ref<Texture> from_svg_text(std::string_view svg, int width, int height);
  // An .svg file whose size its root element declares, rasterised only when its pixels are first
  // needed (drawn or read): a picture that is always drawn through a copy made at the size it is
  // shown never costs its own size in memory. Loads at once when no size is declared.
  static Ref<Texture> load_svg_deferred(const std::string& path);

  int get_width() const { return _deferred ? _deferred_size.x : _image.get_width(); }
  int get_height() const { return _deferred ? _deferred_size.y : _image.get_height(); }
  Vector2 get_size() const { return {float(get_width()), float(get_height())}; }
  const Image& get_image() const {
    _load_deferred();
    return _image;
  }
  // Whether the pixels of a deferred picture are still unread.
  bool is_deferred() const { return _deferred; }
  // The file a deferred picture reads on first use (read it ahead on a worker with
  // Image::load_svg(path, 0, 0), then hand the result to fill_deferred).
  const std::string& get_deferred_path() const { return _deferred_path; }
  // Gives a deferred picture the pixels it would read on first use. Nothing drew it yet, so no
  // picture kept of the screen changes. False, and nothing done, when its pixels were read
  // already or `image` is not the size it declares.
  bool fill_deferred(Image image);

  // Replaces the pixels (the size may change).
  void set_image(Image image);
  // Writes `src` at (x, y) into the kept image; only that region is uploaded again.
  void update_region(const Image& src, int x, int y);
  // Grows whenever any texture's pixels are replaced (set_image): pictures kept of the screen
  // are then drawn again. Regions added to atlases do not count; they change no drawn pixel.
  static uint64_t get_content_generation();

  void set_filter(TextureFilter filter);
  TextureFilter get_filter() const { return _filter; }

  // A rectangle of pixels that are all fully opaque (a box's inside): the software renderer
  // copies it without blending, which costs a fraction of a blended copy. Empty (w == 0) for
  // none; new pixels (set_image, update_region) empty it.
  void set_opaque_rect(const SDL_Rect& rect);
  const SDL_Rect& get_opaque_rect() const { return _opaque; }
  // Sets it to the largest rectangle of fully opaque pixels the image has (one pass over them).
  void mark_opaque_rect();
  // The opaque rectangle's pixels alone, in a device texture that never blends (a texture that
  // switched blend modes between copies would make SDL prepare its copying again each time);
  // nullptr without an opaque rectangle.
  SDL_Texture* get_sdl_opaque_texture(RenderDevice& device);
  // Per row, where its pixels are not transparent and its longest opaque run (the opaque
  // rectangle's pixels count as opaque), for copies straight into a software frame; found on
  // first use after the pixels or the opaque rectangle change.
  std::span<const RowSpan> get_row_spans();
  // The pixels as ARGB8888 (the software frame's format), row after row, for those copies: no
  // pixel is converted on its way to the frame. Made on first use after the pixels change.
  std::span<const uint32_t> get_frame_pixels();

  // The device's texture, uploaded on first use per device and after changes; nullptr for an
  // empty texture or when the upload fails.
  SDL_Texture* get_sdl_texture(RenderDevice& device);

 private:
  void _release();
  void _release_opaque();
  void _forget_opaque();
  void _mark_dirty(int x, int y, int w, int h);
  void _load_deferred() const;

  // Mutable: a deferred picture is read on first use, from const readers too.
  mutable Image _image;
  mutable bool _deferred = false;
  std::string _deferred_path;
  Vector2i _deferred_size;
  TextureFilter _filter = TextureFilter::kLinear;
  SDL_Texture* _sdl = nullptr;
  uint64_t _device_id = 0;
  std::weak_ptr<int> _device_alive;
  bool _filter_dirty = true;
  // Region waiting for upload; empty when w == 0.
  SDL_Rect _dirty{0, 0, 0, 0};
  SDL_Rect _opaque{0, 0, 0, 0};
  SDL_Texture* _sdl_opaque = nullptr;  // on the device of _sdl
  std::vector<RowSpan> _rows;
  bool _rows_known = false;
  std::vector<uint32_t> _frame_pixels;
  bool _frame_pixels_known = false;
};

// Textures shared by path (the same file is loaded once while the cache holds it).
class TextureCache {
 public:
  // nullptr when the file cannot be loaded (logged once per attempt).
  static Ref<Texture> get(const std::string& path);
  static void remove(const std::string& path);
  static void clear();
};

}  // namespace engine

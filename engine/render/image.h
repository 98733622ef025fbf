#pragma once
// CPU-side RGBA8 pictures: load and save files, crop, scale, read and write pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

class Image {
 public:
  Image() = default;
  // A width x height picture filled with `fill`.
  Image(int width, int height, Color fill = colors::kTransparent);

  // Any format SDL_image reads (PNG, SVG at its own size, ...). An empty image and a log line
  // when the file is missing or corrupt.
  static Image load(const std::string& path);
  static Image load_from_buffer(const uint8_t* data, size_t size);
  // SVG rasterised to fit the given size, its aspect ratio kept (0 for one axis: the other alone
  // sets the scale).
  static Image load_svg(const std::string& path, int width, int height);
  static Image load_svg_from_buffer(const uint8_t* data, size_t size, int width, int height);
  // Copies any SDL surface (converted to RGBA8).
  static Image from_surface(SDL_Surface* surface);

  bool save_png(const std::string& path) const;
  // The PNG file's bytes; empty on failure.
  std::vector<uint8_t> save_png_to_buffer() const;

  bool is_empty() const { return _width <= 0 || _height <= 0; }
  int get_width() const { return _width; }
  int get_height() const { return _height; }
  Vector2i get_size() const { return {_width, _height}; }

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color get_pixel(int x, int y) const;
  void set_pixel(int x, int y, Color c);
  // Raw RGBA bytes of one pixel (no float round trip), nullptr when out of range.
  const uint8_t* pixel_ptr(int x, int y) const;

  void fill(Color c);
  // Copy of a region, clipped to the picture.
  Image crop(int x, int y, int width, int height) const;
  // Bilinear resampling to a new size.
  Image resized(int width, int height) const;
  // Copies `src` into this picture with its top-left at (x, y), clipped, no blending.
  void blit(const Image& src, int x, int y);
  // Non-destructive flips.
  Image flipped_x() const;
  Image flipped_y() const;

  // Tightly packed rows of RGBA bytes.
  const std::vector<uint8_t>& data() const { return _data; }
  std::vector<uint8_t>& data() { return _data; }
  int pitch() const { return _width * 4; }

  // Wraps the pixels (no copy) in an SDL surface of format RGBA32; free it with SDL_FreeSurface.
  // The image must outlive the surface.
  SDL_Surface* to_surface_view() const;

 private:
  int _width = 0, _height = 0;
  std::vector<uint8_t> _data;
};

}  // namespace engine

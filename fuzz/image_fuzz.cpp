// Pictures from files and buffers: PNG and JPEG (the downloaded avatar is a JPEG) through
// Image::load_from_buffer and Image::load, and SVG at a chosen size through load_svg_from_buffer
// and load_svg. The first byte picks the reader; for SVG the next two give the size to fit. Besides
// "no crash, no sanitizer report": a picture that loads has its pixels, and written as PNG it reads
// back the same.
//
// The decoders are the system's SDL_image, libpng and libjpeg, which are not ours to fix: a short
// PNG that declares a huge picture, or that is cut short, keeps them busy for minutes,
// so such inputs, inputs whose header declares more than kMaxPixels, and inputs that are not PNG
// or JPEG at all are not decoded (the app takes only JPEG from outside, checked before decoding).
// SDL_image's SVG parser keeps 16 bytes of some malformed files (an <svg> tag with a width but no
// height, say): leaks whose stack passes through SDL_image are not reported, which needs the slow
// unwinder (the system libraries have no frame pointers). Every other leak, ours included, still
// is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/paths.h"
#include "engine/render/image.h"
#include "fuzz/fuzz_support.h"

namespace {

using engine::Image;
using fuzz::check;

constexpr uint64_t kMaxPixels = 1 << 20;

uint32_t be(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

// The picture size a PNG or JPEG header declares, or 0 when there is none.
uint64_t declared_pixels(const uint8_t* d, size_t n) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n >= 24 && std::string_view(reinterpret_cast<const char*>(d), 8) ==
                     std::string_view(reinterpret_cast<const char*>(kPng), 8)) {
    if (std::string_view(reinterpret_cast<const char*>(d) + 12, 4) != "IHDR") return 0;
    // Whole chunks up to an IEND that ends the file: libpng goes on reading past the end of a
    // file cut short (or into a chunk that claims more than the file holds) for minutes.
    bool ended = false;
    for (size_t i = 8; i < n && !ended;) {
      if (i + 12 > n || be(d + i, 4) > n - i - 12) return 0;
      ended = std::string_view(reinterpret_cast<const char*>(d) + i + 4, 4) == "IEND";
      i += 12 + be(d + i, 4);
      if (ended && i != n) return 0;
    }
    if (!ended) return 0;
    return uint64_t(be(d + 16, 4)) * be(d + 20, 4);
  }
  if (n < 4 || d[0] != 0xff || d[1] != 0xd8) return 0;
  // JPEG: markers up to the first start of frame (any SOFn but DHT, JPG and DAC).
  for (size_t i = 2; i + 4 <= n;) {
    if (d[i] != 0xff) return 0;
    const uint8_t marker = d[i + 1];
    if (marker == 0xff) {
      ++i;
      continue;
    }
    if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
      i += 2;
      continue;
    }
    if (marker == 0xda || marker == 0xd9) return 0;  // scan data before any frame
    const size_t length = be(d + i + 2, 2);
    if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
      if (i + 9 > n) return 0;
      return uint64_t(be(d + i + 5, 2)) * be(d + i + 7, 2);
    }
    if (length < 2) return 0;
    i += 2 + length;
  }
  return 0;
}

void check_picture(const Image& image) {
  if (image.is_empty()) return;
  check(image.data().size() == size_t(image.get_width()) * size_t(image.get_height()) * 4);
  const std::vector<uint8_t> png = image.save_png_to_buffer();
  check(!png.empty());
  const Image again = Image::load_from_buffer(png.data(), png.size());
  check(again.get_size() == image.get_size());
  check(again.data() == image.data());
}

bool decodable(std::string_view bytes) {
  const uint64_t pixels =
      declared_pixels(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return pixels > 0 && pixels <= kMaxPixels;
}

void fuzz_buffer(std::string_view bytes) {
  if (!decodable(bytes)) return;
  check_picture(
      Image::load_from_buffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void fuzz_file(std::string_view bytes) {
  if (!decodable(bytes)) return;
  fuzz::put_user_file("fuzz.img", bytes);
  check_picture(Image::load(engine::globalize_path("user://fuzz.img")));
}

void fuzz_svg(std::string_view bytes, bool from_file) {
  if (bytes.size() < 2) return;
  // A box of up to 256 x 256. Not 0 for an axis: the other alone then sets the scale, and an SVG
  // that declares an extreme aspect ratio (or, at its own size, a huge size) has SDL_image make a
  // picture of gigabytes; only shipped pictures are loaded that way.
  const int width = 1 + uint8_t(bytes[0]);
  const int height = 1 + uint8_t(bytes[1]);
  const std::string_view svg = bytes.substr(2);
  Image image;
  if (from_file) {
    fuzz::put_user_file("fuzz.svg", svg);
    image = Image::load_svg(engine::globalize_path("user://fuzz.svg"), width, height);
  } else {
    image = Image::load_svg_from_buffer(reinterpret_cast<const uint8_t*>(svg.data()), svg.size(),
                                        width, height);
  }
  if (image.is_empty()) return;
  // The picture keeps its aspect ratio inside the size asked for (rounded up to whole pixels).
  check(image.get_width() <= width + 1 && image.get_height() <= height + 1);
  check_picture(image);
}

void fuzz_svg_buffer(std::string_view bytes) {
  fuzz_svg(bytes, false);
}
void fuzz_svg_file(std::string_view bytes) {
  fuzz_svg(bytes, true);
}

}  // namespace

extern "C" const char* __asan_default_options() {
  return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2_image\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The avatar download is capped far higher; small inputs keep each decode short.
  if (size > 65536) return -1;
  fuzz::run_picked(data, size, {fuzz_buffer, fuzz_file, fuzz_svg_buffer, fuzz_svg_file});
  return 0;
}

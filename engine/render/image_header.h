#pragma once
// The format and size of a PNG or JPEG picture, read from its first bytes without decoding it,
// so a picture from outside can be refused before a decoder spends time or memory on it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

struct ImageHeader {
  enum class Format { kPng, kJpeg };
  Format format;
  int width;
  int height;
};

// Nullopt for anything that is no PNG or JPEG with a readable, non-zero size.
std::optional<ImageHeader> read_image_header(const uint8_t* data, size_t size);

// The whole-pixel width and height an SVG's root element declares (plain numbers or "px"), as
// the rasteriser sizes it when asked for its own size; nullopt when it declares none or another
// unit. Reads the text only.
std::optional<Vector2i> read_svg_size(std::string_view text);
// The same, from the first kilobytes of a file.
std::optional<Vector2i> read_svg_file_size(const std::string& path);

}  // namespace engine

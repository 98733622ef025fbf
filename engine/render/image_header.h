#pragma once
// The format and size of a PNG or JPEG picture, read from its first bytes without decoding it,
// so a picture from outside can be refused before a decoder spends time or memory on it.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

struct ImageHeader {
  enum class Format { kPng, kJpeg };
  Format format;
  int width;
  int height;
};

// Nullopt for anything that is no PNG or JPEG with a readable, non-zero size.
std::optional<ImageHeader> read_image_header(const uint8_t* data, size_t size);

}  // namespace engine

/*
 * Finds picture dimensions by parsing raw bytes or text, with no decoder involved.
 * read_image_header picks a parser by file signature: the PNG one reads fixed offsets, while the
 * JPEG one walks from segment to segment until a frame header turns up. The SVG functions cut out
 * the first svg tag and look up two attributes in it. Lengths are checked before bytes are read,
 * and a failed check gives nullopt.
 */
#include "engine/render/image_header.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/io/file_access.h"

namespace engine {
namespace {

uint32_t be32(const uint8_t* p) {
  // The shifted bytes are widened to unsigned first: a plain byte promotes to int, where 0x80 or
  // more shifted by 24 would not fit.
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
int be16(const uint8_t* p) {
  return (int(p[0]) << 8) | p[1];
}

std::optional<ImageHeader> png_header(const uint8_t* data, size_t size) {
  // Signature, then the first chunk, which must be IHDR: length, type, width, height.
  if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
  const uint32_t w = be32(data + 16), h = be32(data + 20);
  // The casts below need both values to fit a signed int.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return ImageHeader{ImageHeader::Format::kPng, int(w), int(h)};
}

// Start-of-frame markers carry the size; C4 (Huffman tables), C8 and CC (arithmetic tables) do
// not, although they sit in the same range.
bool is_frame_marker(uint8_t m) {
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

std::optional<ImageHeader> jpeg_header(const uint8_t* data, size_t size) {
  // Starts past the two-byte start marker, which the caller has already matched.
  size_t p = 2;
  while (p + 4 <= size) {
    if (data[p] != 0xFF) return std::nullopt;
    const uint8_t marker = data[p + 1];
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      p += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // image data before any frame
    const int length = be16(data + p + 2);
    if (length < 2) return std::nullopt;
    if (is_frame_marker(marker)) {
      // Height and width end at p + 8, and a length of 7 covers itself, one more byte and the two
      // sizes.
      if (p + 9 > size || length < 7) return std::nullopt;
      const int h = be16(data + p + 5), w = be16(data + p + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageHeader{ImageHeader::Format::kJpeg, w, h};
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    p += 2 + size_t(length);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> read_image_header(const uint8_t* data, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data) return std::nullopt;
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return png_header(data, size);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return jpeg_header(data, size);
  return std::nullopt;
}

namespace {

// The value of attribute `name` inside one element's text, when it is a whole positive number
// of pixels.
std::optional<int> pixel_attribute(std::string_view element, std::string_view name) {
  size_t at = 0;
  while ((at = element.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && (element[at - 1] == ' ' || element[at - 1] == '\t' ||
                                   element[at - 1] == '\n' || element[at - 1] == '\r');
    size_t p = at + name.size();
    at = p;
    // The name must follow whitespace, so the tail of stroke-width is passed over and the search
    // goes on behind it.
    if (!starts) continue;
    while (p < element.size() && element[p] == ' ') ++p;
    if (p >= element.size() || element[p] != '=') continue;
    ++p;
    while (p < element.size() && element[p] == ' ') ++p;
    if (p >= element.size() || (element[p] != '"' && element[p] != '\'')) return std::nullopt;
    const char quote = element[p++];
    const size_t end = element.find(quote, p);
    if (end == std::string_view::npos) return std::nullopt;
    std::string value(element.substr(p, end - p));
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0)
      value.resize(value.size() - 2);
    // Six characters at most keep atoi within int; a percent sign or decimal point fails the digit
    // check below.
    if (value.empty() || value.size() > 6) return std::nullopt;
    for (char c : value)
      if (c < '0' || c > '9') return std::nullopt;
    const int v = std::atoi(value.c_str());
    return v > 0 ? std::optional<int>(v) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<Vector2i> read_svg_size(std::string_view text) {
  const size_t open = text.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  const size_t close = text.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view element = text.substr(open, close - open);
  const auto w = pixel_attribute(element, "width");
  const auto h = pixel_attribute(element, "height");
  if (!w || !h) return std::nullopt;
  return Vector2i{*w, *h};
}

std::optional<Vector2i> read_svg_file_size(const std::string& path) {
  auto text = read_file(path);
  if (!text) return std::nullopt;
  // A root tag that does not close within these 4096 bytes counts as having no size.
  return read_svg_size(std::string_view(*text).substr(0, 4096));
}

}  // namespace engine

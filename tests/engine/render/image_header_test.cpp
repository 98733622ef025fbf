/*
 * Checks that picture sizes can be read from the first bytes of PNG and JPEG data and from the
 * root tag of SVG text, without decoding any pixels. Real files made by the encoders are mixed
 * with byte strings that are cut short or altered, and each table row states whether a size is
 * expected and which. The last test ties this to textures: a size declared in an SVG file must be
 * the one the deferred texture reports before and after it loads.
 */
#include "engine/render/image_header.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Goes through a temporary file because IMG_SaveJPG is given a path here; the file is removed once
// its bytes are in memory.
Bytes jpeg_of(const Image& image) {
  const std::string path =
      (std::filesystem::temp_directory_path() / "image_header_test.jpg").string();
  SDL_Surface* surface = image.to_surface_view();
  EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

TEST(ImageHeaderTest, SizeAndFormatWithoutDecoding) {
  const Bytes png = Image(300, 2).save_png_to_buffer();
  const Bytes jpeg = jpeg_of(Image(6, 40));
  Bytes png_zero_width = png;
  // In a PNG the width is the four bytes from offset 16, after the 8-byte signature and the length
  // and type of the first chunk. The height follows at offset 20, most significant byte first.
  png_zero_width[16] = png_zero_width[17] = png_zero_width[18] = png_zero_width[19] = 0;
  Bytes png_huge = png;
  png_huge[20] = 0x7f;  // height 0x7f000002: read, for the caller to refuse
  // A JPEG whose scan starts before any frame header gives no size.
  const Bytes scan_first = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6};
  // Padding bytes and a restart marker before the frame are passed over.
  const Bytes padded = {0xFF, 0xD8, 0xFF, 0xFF, 0xD0, 0xFF, 0xE0, 0x00, 0x04, 0, 0,   0xFF,
                        0xC2, 0x00, 0x0B, 8,    0x01, 0x2C, 0x00, 0x64, 1,    1, 0x11};
  struct Case {
    const char* name;
    Bytes bytes;
    bool readable;
    ImageHeader::Format format;
    int width, height;
  };
  // The PNG cut to 20 bytes ends right after its width, so the height is lacking. In the padded
  // JPEG the height comes before the width: 0x012C is 300 and 0x0064 is 100.
  const Case cases[] = {
      {"png", png, true, ImageHeader::Format::kPng, 300, 2},
      {"jpeg", jpeg, true, ImageHeader::Format::kJpeg, 6, 40},
      {"padded progressive jpeg", padded, true, ImageHeader::Format::kJpeg, 100, 300},
      {"png of a huge height", png_huge, true, ImageHeader::Format::kPng, 300, 0x7f000002},
      {"png cut in its header", Bytes(png.begin(), png.begin() + 20), false, {}, 0, 0},
      {"png of width 0", png_zero_width, false, {}, 0, 0},
      {"jpeg start only", Bytes{0xFF, 0xD8, 0xFF}, false, {}, 0, 0},
      {"jpeg cut in a segment", Bytes(jpeg.begin(), jpeg.begin() + 30), false, {}, 0, 0},
      {"jpeg scan before frame", scan_first, false, {}, 0, 0},
      {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, false, {}, 0, 0},
      {"nothing", Bytes{}, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ImageHeader> h = read_image_header(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(h.has_value(), c.readable);
    // Rows that expect no header end here; the remaining fields are filled in for readable rows
    // alone.
    if (!h) continue;
    EXPECT_EQ(h->format, c.format);
    EXPECT_EQ(h->width, c.width);
    EXPECT_EQ(h->height, c.height);
  }
  // A null pointer gives no header even with a length above 0.
  EXPECT_FALSE(read_image_header(nullptr, 10));
}

TEST(SvgSizeTest, TheRootElementsDeclaredPixels) {
  struct Case {
    const char* text;
    int w, h;  // 0: no size
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="128">)", 256, 128},
      {R"(<?xml version="1.0"?><svg width='64px' height='32px' viewBox="0 0 8 8">)", 64, 32},
      {"<svg\n  width=\"10\"\n  height=\"20\">", 10, 20},
      {R"(<svg viewBox="0 0 256 256">)", 0, 0},     // no declared size
      {R"(<svg width="50%" height="100">)", 0, 0},  // another unit
      {R"(<svg width="2.5" height="100">)", 0, 0},  // not whole pixels
      {R"(<svg width="0" height="100">)", 0, 0},
      {R"(<svg stroke-width="4" height="100">)", 0, 0},  // a longer name is not width
      {R"(<rect width="4" height="4"/>)", 0, 0},         // no root element
      {R"(<svg width="4" height="4")", 0, 0},            // never closed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto size = read_svg_size(c.text);
    // A width of 0 in the table marks text that must give no size at all. A declared width of 0 is
    // among those rows.
    if (c.w == 0) {
      EXPECT_FALSE(size.has_value());
    } else {
      ASSERT_TRUE(size.has_value());
      EXPECT_EQ(size->x, c.w);
      EXPECT_EQ(size->y, c.h);
    }
  }
}

// A shipped picture that declares its size rasterises at it, so a deferred texture knows its
// size before reading a pixel and keeps it after; one that declares none loads at once.
TEST(SvgSizeTest, ShippedPicturesDeclareTheirRasterSize) {
  int seen = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(APP_SOURCE_DIR) + "/data")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().string());
    ++seen;
    Ref<Texture> t = Texture::load_svg_deferred(entry.path().string());
    ASSERT_NE(t, nullptr);
    // Without a declared size the texture could not answer get_size early, so it must already be
    // loaded.
    if (!read_svg_file_size(entry.path().string())) {
      EXPECT_FALSE(t->is_deferred());
      continue;
    }
    ASSERT_TRUE(t->is_deferred());
    // Has to be read before get_image, which makes the texture load; afterwards there would be
    // nothing left to compare with.
    const Vector2 declared = t->get_size();
    EXPECT_FALSE(t->get_image().is_empty());
    EXPECT_FALSE(t->is_deferred());
    EXPECT_EQ(t->get_size(), declared);
  }
  // Keeps the test from passing on a directory where no pictures are found.
  EXPECT_GT(seen, 100);
}

}  // namespace
}  // namespace engine

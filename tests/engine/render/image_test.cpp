/*
 * Tests Image as a store of RGBA pixels: saving and loading PNG, cropping, flipping, blitting,
 * scaling and turning SVG text into pixels. Most tests start from a small gradient whose pixels
 * all differ, so a picture that is shifted, mirrored or cut wrongly cannot pass by chance. Failed
 * loads must give an empty image or a null texture and log an error. The last test installs a path
 * resolver shared by the whole program and has to take it out again.
 */
#include "engine/render/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/render/resource_path.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Red encodes x and green encodes y, so no two pixels are alike, and alpha varies too. The values
// fit in a byte up to 26 columns and 13 rows.
Image gradient_image(int w, int h) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, Color::from_rgba8(x * 10, y * 20, 7, 200 + x));
  return img;
}

TEST(ImageTest, PngBytesRoundTripExactly) {
  Image img = gradient_image(12, 9);
  std::vector<uint8_t> png = img.save_png_to_buffer();
  ASSERT_GT(png.size(), 8u);
  // The second byte of the PNG signature; the signature is 8 bytes long, which is why more than 8
  // are asked for above.
  EXPECT_EQ(png[1], 'P');
  Image back = Image::load_from_buffer(png.data(), png.size());
  ASSERT_EQ(back.get_size(), img.get_size());
  EXPECT_EQ(back.data(), img.data());

  std::string path = testing::TempDir() + "image_test_roundtrip.png";
  ASSERT_TRUE(img.save_png(path));
  Image file = Image::load(path);
  EXPECT_EQ(file.data(), img.data());
  std::remove(path.c_str());
}

TEST(ImageTest, CorruptOrMissingFilesGiveAnEmptyImageAndAnError) {
  LogCapture log;
  std::vector<uint8_t> png = gradient_image(8, 8).save_png_to_buffer();
  png.resize(png.size() / 2);  // truncated
  EXPECT_TRUE(Image::load_from_buffer(png.data(), png.size()).is_empty());
  const uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_TRUE(Image::load_from_buffer(junk, sizeof junk).is_empty());
  EXPECT_TRUE(Image::load_from_buffer(nullptr, 0).is_empty());
  EXPECT_TRUE(Image::load("/nonexistent/picture.png").is_empty());
  EXPECT_EQ(Texture::load("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(TextureCache::get("/nonexistent/picture.png"), nullptr);
  // Six loads fail above, and at least five of them must have logged an error of their own.
  EXPECT_GE(log.errors().size(), 5u);
  EXPECT_TRUE(log.contains("/nonexistent/picture.png"));
  EXPECT_TRUE(Image().save_png_to_buffer().empty());
}

TEST(ImageTest, PixelsCropAndFlip) {
  Image img = gradient_image(10, 6);
  EXPECT_EQ(img.get_pixel(-1, 0), colors::kTransparent);
  EXPECT_EQ(img.get_pixel(10, 0), colors::kTransparent);
  img.set_pixel(99, 99, colors::kWhite);  // ignored
  Image c = img.crop(8, 4, 5, 5);         // clipped to 2 x 2
  ASSERT_EQ(c.get_size(), Vector2i(2, 2));
  // The crop starts at (8, 4) and keeps columns 8 and 9 and rows 4 and 5, so its (1, 1) is the
  // source's last pixel.
  EXPECT_EQ(c.get_pixel(1, 1), img.get_pixel(9, 5));
  EXPECT_TRUE(img.crop(20, 20, 4, 4).is_empty());
  EXPECT_EQ(img.flipped_x().get_pixel(0, 2), img.get_pixel(9, 2));
  EXPECT_EQ(img.flipped_y().get_pixel(3, 0), img.get_pixel(3, 5));
  Image canvas(4, 4, colors::kBlack);
  canvas.blit(img, -8, -3);  // only the bottom-right 2 x 3 lands
  // At offset (-8, -3) the canvas origin takes source pixel (8, 3). Two columns are left of the
  // ten, so canvas column 2 stays black.
  EXPECT_EQ(canvas.get_pixel(0, 0), img.get_pixel(8, 3));
  EXPECT_EQ(canvas.get_pixel(2, 0), colors::kBlack);
}

TEST(ImageTest, BilinearScaleKeepsFlatColoursAndBlendsEdges) {
  Image flat(3, 3, Color(0.2f, 0.4f, 0.6f));
  Image big = flat.resized(17, 11);
  ASSERT_EQ(big.get_size(), Vector2i(17, 11));
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 17; ++x) ASSERT_EQ(big.get_pixel(x, y), flat.get_pixel(0, 0));

  Image two(2, 1, colors::kBlack);
  two.set_pixel(1, 0, colors::kWhite);
  Image wide = two.resized(8, 1);
  EXPECT_EQ(wide.get_pixel(0, 0), colors::kBlack);
  EXPECT_EQ(wide.get_pixel(7, 0), colors::kWhite);
  for (int x = 1; x < 8; ++x) EXPECT_GE(wide.pixel_ptr(x, 0)[0], wide.pixel_ptr(x - 1, 0)[0]);
  // Pixel 4 of 8 has its centre at 4.5 / 8 * 2 - 0.5 = 0.625 of the way between the two source
  // centres, about 159. The wide tolerance also accepts a slightly different mapping.
  EXPECT_NEAR(wide.pixel_ptr(4, 0)[0], 160, 40);
  EXPECT_TRUE(two.resized(0, 4).is_empty());
}

TEST(ImageTest, SvgRasterisesAtTheAskedSize) {
  const char svg[] =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10' viewBox='0 0 10 10'>"
      "<rect x='0' y='0' width='5' height='10' fill='#ff0000'/></svg>";
  Image img =
      Image::load_svg_from_buffer(reinterpret_cast<const uint8_t*>(svg), sizeof svg - 1, 40, 40);
  ASSERT_EQ(img.get_size(), Vector2i(40, 40));
  // The red rectangle fills the left half of the view box, so at 40 pixels wide it ends at x 20,
  // and x 35 stays transparent.
  EXPECT_EQ(img.get_pixel(5, 20), Color(1, 0, 0));
  EXPECT_EQ(img.get_pixel(35, 20).a, 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(svg);
  // A size of 0 by 0 means the picture's own size. With one side given, the other follows from the
  // proportions, so 30 by 0 gives 30 by 30 here. The - 1 leaves out the string's closing zero
  // byte.
  EXPECT_EQ(Image::load_svg_from_buffer(bytes, sizeof svg - 1, 0, 0).get_size(), Vector2i(10, 10));
  EXPECT_EQ(Image::load_svg_from_buffer(bytes, sizeof svg - 1, 30, 0).get_size(), Vector2i(30, 30));
  LogCapture log;
  const char bad[] = "<svg";
  EXPECT_TRUE(
      Image::load_svg_from_buffer(reinterpret_cast<const uint8_t*>(bad), 4, 8, 8).is_empty());
  // The texture of a picture written as text: the asked size, or none for unreadable text.
  Ref<Texture> t = Texture::from_svg_text(std::string_view(svg, sizeof svg - 1), 24, 24);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->get_width(), 24);
  EXPECT_EQ(t->get_height(), 24);
  EXPECT_FALSE(Texture::from_svg_text(bad, 8, 8));
}

TEST(ImageTest, PathResolverMapsPathsBeforeLoading) {
  std::string dir = testing::TempDir();
  ASSERT_TRUE(gradient_image(3, 3).save_png(dir + "resolved.png"));
  // Drops the six characters of the prefix and puts the temporary directory in their place; other
  // paths pass unchanged.
  set_render_path_resolver(
      [dir](const std::string& p) { return p.rfind("res://", 0) == 0 ? dir + p.substr(6) : p; });
  Image img = Image::load("res://resolved.png");
  Ref<Texture> a = TextureCache::get("res://resolved.png");
  Ref<Texture> b = TextureCache::get("res://resolved.png");
  // Removed before the assertions, since a failing ASSERT leaves the test at once and the resolver
  // would stay in place for later tests.
  set_render_path_resolver(nullptr);
  EXPECT_EQ(img.get_size(), Vector2i(3, 3));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // loaded once
  // The cache outlives the test, so the entry is dropped along with the file it came from.
  TextureCache::clear();
  std::remove((dir + "resolved.png").c_str());
}

}  // namespace
}  // namespace engine

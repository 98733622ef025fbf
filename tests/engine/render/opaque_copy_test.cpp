// A picture whose opaque inside is copied without blending puts the same pixels on screen as
// one blended whole; and the largest opaque rectangle of a picture is found.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/render_fixture.h"
#include "engine/render/software_blit.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Every pixel different, so a copy from a wrong place shows.
Image pattern(int w, int h, bool opaque_rim, int rim) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= rim && y >= rim && x < w - rim && y < h - rim;
      const float a = inside || opaque_rim ? 1.0f : float((x * 37 + y * 11) % 256) / 255.0f;
      img.set_pixel(x, y,
                    Color(float((x * 7) % 256) / 255.0f, float((y * 13) % 256) / 255.0f,
                          float((x * y) % 256) / 255.0f, a));
    }
  return img;
}

struct CopyCase {
  const char* name;
  Rect2 rect;    // where it is drawn
  Rect2 source;  // the part of the picture drawn
  Rect2 clip;    // empty: none
  Color modulate;
  bool inside_copied;  // the opaque inside is copied without blending
};

class OpaqueCopyTest : public SoftwareFrame, public ::testing::WithParamInterface<CopyCase> {
 protected:
  // Drawn into the frame itself (whose rows the canvas may write), or into a picture of the
  // screen then copied out (where SDL does every copy).
  Image draw(Texture& sprite, Texture& under, bool into_picture) {
    device->begin_frame(colors::kBlack);
    SDL_Renderer* r = device->sdl_renderer();
    SDL_Texture* picture = nullptr;
    if (into_picture) {
      picture =
          SDL_CreateTexture(r, device->texture_format(), SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
      EXPECT_NE(picture, nullptr);
      SDL_SetRenderTarget(r, picture);
      canvas().begin();
    }
    const CopyCase& c = GetParam();
    canvas().draw_texture(&under, {0, 0});
    {
      Canvas::Scope scope(canvas());
      if (c.clip.size.x > 0) canvas().clip_rect(c.clip);
      canvas().draw_texture_rect_region(&sprite, c.rect, c.source, c.modulate);
    }
    if (picture) {
      canvas().flush();
      SDL_SetRenderTarget(r, nullptr);
      SDL_RenderSetClipRect(r, nullptr);
      SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(r, picture, nullptr, nullptr);
      canvas().begin();
    }
    Image out = shot();
    if (picture) SDL_DestroyTexture(picture);
    return out;
  }
};

TEST_P(OpaqueCopyTest, LooksAsTheBlendedCopy) {
  const CopyCase& c = GetParam();
  Ref<Texture> under = Texture::create(pattern(kWidth, kHeight, true, 0));
  for (bool into_picture : {false, true}) {
    SCOPED_TRACE(into_picture ? "into a picture" : "into the frame");
    Ref<Texture> sprite = Texture::create(pattern(60, 52, false, 6));
    ASSERT_TRUE(under && sprite);
    const Image blended = draw(*sprite, *under, into_picture);
    sprite->mark_opaque_rect();
    ASSERT_EQ(sprite->get_opaque_rect().w, 48);
    const Image split = draw(*sprite, *under, into_picture);
    ASSERT_EQ(split.get_size(), blended.get_size());
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (std::memcmp(split.pixel_ptr(x, y), blended.pixel_ptr(x, y), 4) != 0) ++differ;
    EXPECT_EQ(differ, 0);
    // Claiming the rim opaque too shows whether the inside was copied unblended at all.
    sprite->set_opaque_rect(SDL_Rect{0, 0, 60, 52});
    const Image claimed = draw(*sprite, *under, into_picture);
    bool changed = false;
    for (int y = 0; y < kHeight && !changed; ++y)
      for (int x = 0; x < kWidth && !changed; ++x)
        changed = std::memcmp(claimed.pixel_ptr(x, y), blended.pixel_ptr(x, y), 4) != 0;
    EXPECT_EQ(changed, c.inside_copied);
  }
}

// Every alpha over every pair of colour and what lies under it: a copy whose rows the canvas
// writes into the frame blends as SDL's blended copy does.
TEST(SoftwareBlendTest, MatchesTheRenderersBlendForEveryAlphaAndColour) {
  auto device = RenderDevice::create_software(256, 256);
  ASSERT_NE(device, nullptr);
  Image under_pixels(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      std::memcpy(
          under_pixels.data().data() + (size_t(y) * 256 + size_t(x)) * 4,
          std::array<uint8_t, 4>{uint8_t(y), uint8_t(255 - y), uint8_t(y ^ 0xa5), 255}.data(), 4);
  Ref<Texture> under = Texture::create(under_pixels);
  ASSERT_TRUE(under);
  // The top half blends; the opaque bottom half, off the frame, makes the copy pay.
  Image sprite_pixels(256, 512, colors::kWhite);
  Ref<Texture> sprite = Texture::create(sprite_pixels);
  ASSERT_TRUE(sprite);
  int differ = 0, alphas = 0;
  for (int a = 0; a < 256; ++a) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        std::memcpy(
            sprite_pixels.data().data() + (size_t(y) * 256 + size_t(x)) * 4,
            std::array<uint8_t, 4>{uint8_t(x), uint8_t(x ^ 0x3c), uint8_t(255 - x), uint8_t(a)}
                .data(),
            4);
    sprite->set_image(sprite_pixels);
    Image shots[2];
    for (int split = 0; split < 2; ++split) {
      sprite->set_opaque_rect(split ? SDL_Rect{0, 256, 256, 256} : SDL_Rect{0, 0, 0, 0});
      device->begin_frame(colors::kBlack);
      device->canvas().draw_texture(under.get(), {0, 0});
      device->canvas().draw_texture(sprite.get(), {0, 0});
      device->end_frame();
      shots[split] = device->screenshot();
    }
    const int before = differ;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        differ += std::memcmp(shots[0].pixel_ptr(x, y), shots[1].pixel_ptr(x, y), 4) != 0;
    alphas += differ > before;
  }
  EXPECT_EQ(differ, 0) << "with " << alphas << " alphas";
}

// Pixels converted for the device as SDL converts them: every width up to two four-pixel steps
// and a tail, from rows padded past their pixels.
TEST(SoftwareBlendTest, ConvertedPixelsAreSdlsConversion) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) GTEST_SKIP() << "converted by SDL here";
  uint32_t seed = 0x9e3779b9u;
  for (int w = 1; w <= 9; ++w) {
    constexpr int kH = 3;
    const int pitch = w * 4 + 12;
    std::vector<uint8_t> rgba(size_t(pitch) * kH);
    for (uint8_t& b : rgba) {
      seed = seed * 1664525u + 1013904223u;
      b = uint8_t(seed >> 24);
    }
    std::vector<uint8_t> ours(size_t(w) * kH * 4), theirs(ours.size());
    rgba_to_argb(rgba.data(), pitch, w, kH, ours.data(), w * 4);
    ASSERT_EQ(SDL_ConvertPixels(w, kH, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch,
                                SDL_PIXELFORMAT_ARGB8888, theirs.data(), w * 4),
              0);
    EXPECT_EQ(ours, theirs) << "width " << w;
  }
}

// Tinted copies (text) into the frame, whose rows the canvas writes, and into a picture of the
// screen, where SDL copies: every alpha and colour of the picture, under several tints.
TEST(SoftwareBlendTest, TintedCopiesMatchTheRenderersIntoTheFrameAndIntoAPicture) {
  constexpr int kSide = 256;
  auto device = RenderDevice::create_software(kSide, kSide);
  ASSERT_NE(device, nullptr);
  Image under_pixels = pattern(kSide, kSide, true, 0), sprite_pixels(kSide, kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      std::memcpy(
          sprite_pixels.data().data() + (size_t(y) * kSide + size_t(x)) * 4,
          std::array<uint8_t, 4>{uint8_t(y), uint8_t(255 - y), uint8_t(y ^ 0x5a), uint8_t(x)}
              .data(),
          4);
  Ref<Texture> under = Texture::create(under_pixels), sprite = Texture::create(sprite_pixels);
  ASSERT_TRUE(under && sprite);
  SDL_Renderer* r = device->sdl_renderer();
  const Color tints[] = {Color(0.79f, 0.35f, 0.07f, 0.7f), Color(1, 1, 1, 0.5f), Color(0, 0, 0, 1),
                         Color(0.16f, 0.8f, 1, 1)};
  for (const Color& tint : tints) {
    Image shots[2];
    for (int into_picture = 0; into_picture < 2; ++into_picture) {
      device->begin_frame(colors::kBlack);
      SDL_Texture* picture = into_picture
                                 ? SDL_CreateTexture(r, device->texture_format(),
                                                     SDL_TEXTUREACCESS_TARGET, kSide, kSide)
                                 : nullptr;
      if (picture) {
        SDL_SetRenderTarget(r, picture);
        device->canvas().begin();
      }
      device->canvas().draw_texture(under.get(), {0, 0});
      device->canvas().draw_texture(sprite.get(), {0, 0}, tint);
      if (picture) {
        device->canvas().flush();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, picture, nullptr, nullptr);
        device->canvas().begin();
      }
      device->end_frame();
      shots[into_picture] = device->screenshot();
      if (picture) SDL_DestroyTexture(picture);
    }
    int differ = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        differ += std::memcmp(shots[0].pixel_ptr(x, y), shots[1].pixel_ptr(x, y), 4) != 0;
    EXPECT_EQ(differ, 0) << tint.r << " " << tint.g << " " << tint.b << " " << tint.a;
  }
}

// Where each row's pixels start and end, and its longest opaque run.
TEST(RowSpanTest, EachRowKeepsItsVisiblePixelsAndItsLongestOpaqueRun) {
  struct Case {
    const char* row;  // '#' opaque, '+' partly transparent, '.' transparent
    RowSpan expected;
  };
  const Case cases[] = {
      {"..++####+...", {2, 4, 8, 9}},
      {"########", {0, 0, 8, 8}},
      {"........", {0, 0, 0, 0}},
      {".++++.", {1, 1, 1, 5}},
      {"##+####.", {0, 3, 7, 7}},
      // The opaque rectangle (columns 1 to 4 of the rows below) counts as opaque.
      {".+..+.", {1, 1, 5, 5}},
  };
  for (const Case& c : cases) {
    const int w = int(std::strlen(c.row));
    Image img(w, 1);
    for (int x = 0; x < w; ++x)
      img.set_pixel(x, 0,
                    Color(0.5f, 0.5f, 0.5f,
                          c.row[x] == '#'   ? 1.0f
                          : c.row[x] == '+' ? 0.5f
                                            : 0.0f));
    const bool rect = &c == &cases[5];
    std::vector<RowSpan> rows;
    find_row_spans(img, rect ? SDL_Rect{1, 0, 4, 1} : SDL_Rect{0, 0, 0, 0}, rows);
    ASSERT_EQ(rows.size(), 1u);
    const RowSpan& r = rows[0];
    if (c.expected.opaque_end > c.expected.opaque_begin) {
      EXPECT_EQ(r.opaque_begin, c.expected.opaque_begin) << c.row;
      EXPECT_EQ(r.opaque_end, c.expected.opaque_end) << c.row;
    } else {
      EXPECT_LE(r.opaque_end, r.opaque_begin) << c.row;
    }
    if (c.expected.end > c.expected.begin) {
      EXPECT_EQ(r.begin, c.expected.begin) << c.row;
      EXPECT_EQ(r.end, c.expected.end) << c.row;
    } else {
      EXPECT_LE(r.end, r.begin) << c.row;
    }
  }
}

const Color kWhite = colors::kWhite;
const Rect2 kWhole(0, 0, 60, 52);
INSTANTIATE_TEST_SUITE_P(
    Copies, OpaqueCopyTest,
    ::testing::Values(
        CopyCase{"Inside", Rect2(20, 30, 60, 52), kWhole, {}, kWhite, true},
        CopyCase{"OffTheTopLeft", Rect2(-17, -9, 60, 52), kWhole, {}, kWhite, true},
        CopyCase{"OffTheBottomRight", Rect2(90, 100, 60, 52), kWhole, {}, kWhite, true},
        CopyCase{"ClippedThroughTheInside", Rect2(20, 30, 60, 52), kWhole, Rect2(35, 0, 30, 60),
                 kWhite, true},
        CopyCase{"ClippedToTheRim", Rect2(20, 30, 60, 52), kWhole, Rect2(0, 0, 24, 128), kWhite,
                 true},
        // Rims of three pixels, of two and of one on the left, shorter than a four-pixel step.
        CopyCase{"ClippedToARimOfThree", Rect2(20, 30, 60, 52), kWhole, Rect2(23, 0, 100, 128),
                 kWhite, true},
        CopyCase{"ClippedToARimOfTwo", Rect2(20, 30, 60, 52), kWhole, Rect2(24, 0, 100, 128),
                 kWhite, true},
        CopyCase{"ClippedToARimOfOne", Rect2(20, 30, 60, 52), kWhole, Rect2(25, 0, 100, 128),
                 kWhite, true},
        CopyCase{
            "PartCuttingTheInside", Rect2(20, 30, 40, 40), Rect2(3, 2, 40, 40), {}, kWhite, true},
        // A part mostly rim is copied whole; so are tinted, faded and scaled copies.
        CopyCase{"PartMostlyRim", Rect2(20, 30, 60, 8), Rect2(0, 0, 60, 8), {}, kWhite, false},
        CopyCase{"Tinted", Rect2(20, 30, 60, 52), kWhole, {}, Color(1, 0.5f, 1, 1), false},
        CopyCase{"Faded", Rect2(20, 30, 60, 52), kWhole, {}, Color(1, 1, 1, 0.5f), false},
        CopyCase{"Scaled", Rect2(20, 30, 90, 78), kWhole, {}, kWhite, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Opaque pixels drawn as '#', others as '.'.
Image from_map(const std::vector<std::string>& rows) {
  Image img(int(rows[0].size()), int(rows.size()));
  for (int y = 0; y < img.get_height(); ++y)
    for (int x = 0; x < img.get_width(); ++x)
      img.set_pixel(x, y,
                    rows[size_t(y)][size_t(x)] == '#' ? Color(0.2f, 0.4f, 0.6f, 1)
                                                      : Color(0.2f, 0.4f, 0.6f, 0.99f));
  return img;
}

TEST(OpaqueRectTest, TheLargestOpaqueRectangleIsFound) {
  struct Case {
    std::vector<std::string> map;
    SDL_Rect expected;
  };
  const Case cases[] = {
      {{"####", "####"}, {0, 0, 4, 2}},
      {{"....", "...."}, {0, 0, 0, 0}},
      // A rounded box: the inside, not a wide band through it.
      {{"..##..", ".####.", "######", "######", ".####.", "..##.."}, {1, 1, 4, 4}},
      // An L: its larger arm.
      {{"#.....", "#.....", "######"}, {0, 2, 6, 1}},
      {{"##....", "##....", "##....", "######"}, {0, 0, 2, 4}},
  };
  for (const Case& c : cases) {
    Ref<Texture> t = Texture::create(from_map(c.map));
    ASSERT_TRUE(t);
    t->mark_opaque_rect();
    const SDL_Rect r = t->get_opaque_rect();
    EXPECT_EQ(r.w * r.h, c.expected.w * c.expected.h) << c.map[0];
    if (c.expected.w > 0) {
      EXPECT_EQ(r.x, c.expected.x) << c.map[0];
      EXPECT_EQ(r.y, c.expected.y) << c.map[0];
    }
  }
}

TEST(OpaqueRectTest, StaysInsideThePictureAndGoesWithNewPixels) {
  Ref<Texture> t = Texture::create(Image(10, 8, colors::kWhite));
  ASSERT_TRUE(t);
  t->set_opaque_rect(SDL_Rect{-3, 2, 20, 40});
  EXPECT_EQ(t->get_opaque_rect().x, 0);
  EXPECT_EQ(t->get_opaque_rect().w, 10);
  EXPECT_EQ(t->get_opaque_rect().h, 6);
  t->set_opaque_rect(SDL_Rect{4, 4, -2, 3});
  EXPECT_EQ(t->get_opaque_rect().w, 0);
  t->mark_opaque_rect();
  t->update_region(Image(2, 2, colors::kTransparent), 3, 3);
  EXPECT_EQ(t->get_opaque_rect().w, 0);
  t->mark_opaque_rect();
  t->set_image(Image(4, 4, colors::kWhite));
  EXPECT_EQ(t->get_opaque_rect().w, 0);
}

}  // namespace
}  // namespace engine

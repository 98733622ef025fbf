#pragma once
// Small enums and values shared by the drawing classes.
namespace engine {

enum Side { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };
enum Corner {
  kCornerTopLeft = 0,
  kCornerTopRight = 1,
  kCornerBottomRight = 2,
  kCornerBottomLeft = 3
};

// Per-side values in Side order.
struct Margins {
  float left = 0, top = 0, right = 0, bottom = 0;
  constexpr Margins() = default;
  constexpr Margins(float all) : left(all), top(all), right(all), bottom(all) {}
  constexpr Margins(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
  constexpr float get(Side s) const {
    return s == kSideLeft ? left : s == kSideTop ? top : s == kSideRight ? right : bottom;
  }
  void set(Side s, float v) {
    (s == kSideLeft ? left : s == kSideTop ? top : s == kSideRight ? right : bottom) = v;
  }
  constexpr bool operator==(const Margins&) const = default;
};

enum class BlendMode { kMix, kAdd, kMul, kDisabled };

enum class HorizontalAlignment { kLeft, kCenter, kRight };
enum class VerticalAlignment { kTop, kCenter, kBottom };

// How a nine-patch fills its edges and centre.
enum class NinePatchAxisMode { kStretch, kTile, kTileFit };

// Flags of texture drawing.
enum TextureDrawFlags : unsigned {
  kTextureFlipH = 1,
  kTextureFlipV = 2,
  kTextureTranspose = 4,
};

}  // namespace engine

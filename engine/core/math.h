/*
 * Provides plain value types whose operators return new values, apart from the compound
 * assignments. Vector2 is the building block: Rect2 pairs two of them as position and size, and
 * Transform2D uses three as its columns. Vector and transform angles are in radians and run from
 * +x towards +y. The == operators compare exactly, so computed floats usually want is_equal_approx
 * instead.
 */
#pragma once
// Small value types shared by the whole engine: vectors, rectangles, colours, 2D transforms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

inline double deg_to_rad(double d) {
  return d * kPi / 180.0;
}
inline double rad_to_deg(double r) {
  return r * 180.0 / kPi;
}
// The tolerance is absolute up to magnitude 1 and relative above it: near 1000 it is about 0.01,
// so 1000 and 1000.005 count as equal.
inline bool is_equal_approx(double a, double b, double eps = 1e-5) {
  return std::abs(a - b) <= eps * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // Multiplies component by component, as for a scale; dot() and cross() are the other products.
  constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  constexpr bool operator==(const Vector2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Avoids the square root; enough for comparing distances, as long as the limit is squared too.
  constexpr float length_squared() const { return x * x + y * y; }
  // A zero vector stays zero instead of becoming NaN, so the result has length 1 or 0.
  Vector2 normalized() const {
    float l = length();
    return l > 0 ? Vector2{x / l, y / l} : Vector2{};
  }
  constexpr float dot(Vector2 o) const { return x * o.x + y * o.y; }
  // The z part of the 3D product: positive when o lies at a positive angle from this vector, so
  // (1, 0) with (0, 1) gives 1, and 0 when they are parallel.
  constexpr float cross(Vector2 o) const { return x * o.y - y * o.x; }
  float distance_to(Vector2 o) const { return (o - *this).length(); }
  float angle() const { return std::atan2(y, x); }
  float angle_to_point(Vector2 o) const { return (o - *this).angle(); }
  // A quarter turn takes (1, 0) to (0, 1).
  Vector2 rotated(float a) const {
    float c = std::cos(a), s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
  }
  // t is not clamped: 0 gives this vector, 1 gives `to`, and values outside go past the ends.
  constexpr Vector2 lerp(Vector2 to, float t) const {
    return {x + (to.x - x) * t, y + (to.y - y) * t};
  }
  Vector2 abs() const { return {std::abs(x), std::abs(y)}; }
  Vector2 floor() const { return {std::floor(x), std::floor(y)}; }
  // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  Vector2 round() const { return {std::round(x), std::round(y)}; }
  static Vector2 from_angle(float a) { return {std::cos(a), std::sin(a)}; }
  bool is_equal_approx(Vector2 o) const {
    return engine::is_equal_approx(x, o.x) && engine::is_equal_approx(y, o.y);
  }
};
constexpr Vector2 operator*(float s, Vector2 v) {
  return v * s;
}

struct Vector2i {
  int x = 0, y = 0;
  constexpr Vector2i() = default;
  constexpr Vector2i(int x_, int y_) : x(x_), y(y_) {}
  constexpr Vector2i operator+(Vector2i o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2i operator-(Vector2i o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2i operator*(int s) const { return {x * s, y * s}; }
  constexpr Vector2i operator-() const { return {-x, -y}; }
  Vector2i& operator+=(Vector2i o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr bool operator==(const Vector2i&) const = default;
  // Orders by x, then by y, so (1, 9) comes before (2, 0); this lets it serve as a key in ordered
  // containers.
  constexpr auto operator<=>(const Vector2i&) const = default;
  constexpr explicit operator Vector2() const { return {float(x), float(y)}; }
};

// The tests below expect a size that is not negative; nothing here normalises one.
struct Rect2 {
  Vector2 position, size;
  constexpr Rect2() = default;
  constexpr Rect2(Vector2 p, Vector2 s) : position(p), size(s) {}
  constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
  constexpr Vector2 end() const { return position + size; }
  constexpr Vector2 get_center() const { return position + size * 0.5f; }
  // Left and top edges belong to the rectangle, right and bottom do not, so adjacent tiles never
  // both claim a point: 0..10 holds 0 but not 10.
  constexpr bool has_point(Vector2 p) const {
    return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
           p.y < position.y + size.y;
  }
  // Strict comparisons mean that touching edges do not intersect: x spans 0..10 and 10..15 fail at
  // 10 < 10.
  constexpr bool intersects(const Rect2& o) const {
    return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
           position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
  }
  // For (0, 0, 10, 10) and (6, 4, 10, 10), a is (6, 4) and b is (10, 10), giving (6, 4, 4, 6).
  // Without overlap the result is the zero rectangle, not one placed between the two.
  Rect2 intersection(const Rect2& o) const {
    Vector2 a{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
    Vector2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
    if (b.x <= a.x || b.y <= a.y) return {};
    return {a, b - a};
  }
  // An empty rectangle still counts by its position, so starting from a default Rect2 pulls the
  // origin (0, 0) into the result.
  Rect2 merge(const Rect2& o) const {
    Vector2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
    Vector2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
    return {a, b - a};
  }
  // Moves each side out by `by`, so the size grows by twice that: (10, 10, 4, 4) grown by 2 is (8,
  // 8, 8, 8). A negative value shrinks and can make the size negative.
  constexpr Rect2 grow(float by) const {
    return {position - Vector2{by, by}, size + Vector2{2 * by, 2 * by}};
  }
  constexpr bool operator==(const Rect2&) const = default;
};

// Components are nominally 0..1 but are not clamped in arithmetic; that happens only on conversion
// to 8 bits. The default is opaque white.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color lerp(const Color& to, float t) const {
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
  }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  // Perceived lightness in [0, 1] (Rec. 709 luma).
  constexpr float get_luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
  // Moves each channel the given share of the way to 1 and keeps alpha: 0.2 lightened by 0.5 is
  // 0.6.
  Color lightened(float amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
  }
  Color darkened(float amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
  }
  Color inverted() const { return {1 - r, 1 - g, 1 - b, a}; }
  uint8_t r8() const { return to8(r); }
  uint8_t g8() const { return to8(g); }
  uint8_t b8() const { return to8(b); }
  uint8_t a8() const { return to8(a); }
  static constexpr Color from_rgba8(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // "#RRGGBB", "#RRGGBBAA", "RRGGBB", "#RGB"; nullopt for anything else.
  static std::optional<Color> from_html(std::string_view text);
  // "#rrggbb" (alpha dropped) or "#rrggbbaa" with alpha.
  std::string to_html(bool with_alpha = false) const;
  // Hue, saturation, value in [0, 1].
  void to_hsv(float& h, float& s, float& v) const;
  static Color from_hsv(float h, float s, float v, float a = 1);

 private:
  // Rounds before clamping, so 0.5 gives 128 and 2.0 gives 255. Rounding rather than truncating
  // lets values from from_rgba8 come back unchanged.
  static uint8_t to8(float c) { return uint8_t(std::clamp(std::lround(c * 255.0f), 0L, 255L)); }
};

namespace colors {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kTransparent{0, 0, 0, 0};
}  // namespace colors

// 2D affine transform: columns x, y and origin, as in x' = x*cols[0] + y*cols[1] + cols[2].
struct Transform2D {
  // The defaults form the identity.
  Vector2 x{1, 0}, y{0, 1}, origin{0, 0};
  constexpr Transform2D() = default;
  constexpr Transform2D(Vector2 x_, Vector2 y_, Vector2 o) : x(x_), y(y_), origin(o) {}
  // Scales first, then rotates, then moves. With rotation 0, scale (2, 3) and position (10, 20),
  // the point (1, 1) maps to (12, 23).
  static Transform2D make(Vector2 position, float rotation, Vector2 scale) {
    float c = std::cos(rotation), s = std::sin(rotation);
    return {Vector2{c, s} * scale.x, Vector2{-s, c} * scale.y, position};
  }
  constexpr Vector2 xform(Vector2 v) const { return x * v.x + y * v.y + origin; }
  // Leaves out the origin, as directions and sizes need; xform is for points.
  constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
  // Applies o first: (a * b).xform(v) equals a.xform(b.xform(v)) up to rounding, so a parent's
  // transform goes on the left.
  constexpr Transform2D operator*(const Transform2D& o) const {
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
  }
  // Inverts the 2x2 part, then finds the origin that undoes the move. For scale (2, 3) at (10,
  // 20), det is 6, the columns become (0.5, 0) and (0, 0.333), and the origin is about (-5,
  // -6.67).
  Transform2D affine_inverse() const {
    float det = x.x * y.y - x.y * y.x;
    // A transform with zero scale on an axis has no inverse; 0 here makes the result map every
    // point to zero instead of producing infinities.
    float idet = det != 0 ? 1.0f / det : 0.0f;
    Vector2 ix{y.y * idet, -x.y * idet};
    Vector2 iy{-y.x * idet, x.x * idet};
    Transform2D inv{ix, iy, {}};
    inv.origin = -inv.basis_xform(origin);
    return inv;
  }
  // Lengths lose the sign, so a mirrored axis reads as positive scale.
  Vector2 get_scale() const { return {x.length(), y.length()}; }
  // Taken from the x column alone; a negative x scale therefore shows up as half a turn.
  float get_rotation() const { return std::atan2(x.y, x.x); }
  constexpr bool operator==(const Transform2D&) const = default;
};

}  // namespace engine

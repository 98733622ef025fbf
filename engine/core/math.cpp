/*
 * Converts colours between their float form, HTML hex text and HSV. Parsing rejects bad text with
 * nullopt, while the HSV functions accept what they are given and wrap only the hue.
 */
#include "engine/core/math.h"

#include <cstdio>

namespace engine {
namespace {
int hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::from_html(std::string_view t) {
  if (!t.empty() && t[0] == '#') t.remove_prefix(1);
  int v[8];
  for (size_t i = 0; i < t.size(); ++i) {
    // Checked before the write, so longer text cannot run past v.
    if (i >= 8) return std::nullopt;
    v[i] = hex(t[i]);
    if (v[i] < 0) return std::nullopt;
  }
  // One digit stands for two equal ones, and d * 16 + d is d * 17: "#f80" gives 255, 136, 0.
  if (t.size() == 3) return from_rgba8(v[0] * 17, v[1] * 17, v[2] * 17);
  if (t.size() == 6) return from_rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
  if (t.size() == 8)
    return from_rgba8(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], v[6] * 16 + v[7]);
  return std::nullopt;
}

std::string Color::to_html(bool with_alpha) const {
  char buf[16];
  if (with_alpha)
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", r8(), g8(), b8(), a8());
  else
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", r8(), g8(), b8());
  return buf;
}

void Color::to_hsv(float& h, float& s, float& v) const {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  // Greys have no hue; returning 0 also avoids dividing by zero below.
  if (d <= 0) {
    h = 0;
    return;
  }
  // Hue is counted in sixths from red. The 6 keeps it from going negative: (1, 0, 0.5) gives -0.5
  // + 6 = 5.5, so h is about 0.917.
  if (mx == r)
    h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h /= 6;
}

Color Color::from_hsv(float h, float s, float v, float a) {
  // Wraps any finite hue: -0.25 becomes 0.75, then f is 4.5 and case 4 applies.
  h = h - std::floor(h);
  float f = h * 6;
  // A tiny negative hue can round to exactly 1 above; % 6 brings that back to sector 0.
  int i = int(f) % 6;
  float fr = f - std::floor(f);
  float p = v * (1 - s), q = v * (1 - fr * s), t = v * (1 - (1 - fr) * s);
  switch (i) {
    case 0:
      return {v, t, p, a};
    case 1:
      return {q, v, p, a};
    case 2:
      return {p, v, t, a};
    case 3:
      return {p, q, v, a};
    case 4:
      return {t, p, v, a};
    default:
      return {v, p, q, a};
  }
}

}  // namespace engine

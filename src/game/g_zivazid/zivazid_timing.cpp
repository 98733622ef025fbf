/*
 * Stateless arithmetic for judging a press by its distance from the note and for testing a touch
 * against a polygon.
 */
#include "game/g_zivazid/zivazid_timing.h"

#include <cmath>

namespace app {

ZivazidTiming::Accuracy ZivazidTiming::judge(double press, double note, double overhead,
                                             double perfect_margin, double good_margin) {
  // With the default margins and an overhead of 0.8 s, 0.1 s off is PERFECT, 0.3 s GOOD and 0.45 s
  // MISSED.
  const double d = std::abs(press - note);
  if (d <= perfect_margin * overhead) return PERFECT;
  if (d <= (good_margin + perfect_margin) * overhead) return GOOD;
  return MISSED;
}

bool ZivazidTiming::contains(std::span<const engine::Vector2> polygon, engine::Vector2 p) {
  const size_t n = polygon.size();
  if (n < 3) return false;
  // Within a small tolerance of an edge counts as inside, so shared borders are not holes.
  constexpr double kEdge = 1e-3;
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is covered.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = polygon[i].x, yi = polygon[i].y, xj = polygon[j].x, yj = polygon[j].y;
    const double ex = xj - xi, ey = yj - yi;
    const double len2 = ex * ex + ey * ey;
    if (len2 > 0) {
      double t = ((p.x - xi) * ex + (p.y - yi) * ey) / len2;
      t = t < 0 ? 0 : (t > 1 ? 1 : t);
      const double dx = p.x - (xi + t * ex), dy = p.y - (yi + t * ey);
      if (dx * dx + dy * dy <= kEdge * kEdge) return true;
    }
    // Each edge crossed to the right of the point flips the result. The vertices must lie on
    // different sides, so ey is not zero here.
    if ((yi > p.y) != (yj > p.y) && p.x < xi + (p.y - yi) * ex / ey) inside = !inside;
  }
  return inside;
}

}  // namespace app

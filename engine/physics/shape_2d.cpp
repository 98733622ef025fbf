/*
 * Breaks collision shapes into circles, convex polygons and segments in the shape's own
 * coordinates; append_pieces adds them to the caller's vector without clearing it. The convex
 * polygon splits its outline once in set_points and later hands out copies, while the other shapes
 * work their pieces out anew on each call. convex_pieces cleans the outline and makes it
 * counter-clockwise, then fans a convex one or clips a concave one into triangles and merges them
 * again. Until the final copy, pieces hold indices into the cleaned points.
 */
#include "engine/physics/shape_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::ShapePiece;

void CircleShape2D::append_pieces(std::vector<ShapePiece>& out) const {
  out.push_back({ShapePiece::kCircle, {}, _radius, {}});
}

// A long box goes in pieces of at most kMaxPiece along its length: the swept moves along one
// long face lose the precision they need to slide (a body on a floor of thousands of pixels
// stalls now and then).
void RectangleShape2D::append_pieces(std::vector<ShapePiece>& out) const {
  constexpr float kMaxPiece = 512;
  const Vector2 h = _size * 0.5f;
  const bool wide = _size.x >= _size.y;
  const float length = wide ? _size.x : _size.y;
  // At least one piece, even for a zero size. A length of 1300 gives ceil(2.54) = 3 equal pieces
  // of about 433, not two of 512 and a short rest.
  const int n = std::max(1, int(std::ceil(length / kMaxPiece)));
  for (int i = 0; i < n; ++i) {
    const float a = -length / 2 + length * float(i) / float(n);
    // Neighbours work out their common edge with the same expression, so no gap opens, and the
    // last end is exactly length / 2.
    const float b = i == n - 1 ? length / 2 : -length / 2 + length * float(i + 1) / float(n);
    if (wide)
      out.push_back({ShapePiece::kPolygon, {}, 0, {{a, -h.y}, {b, -h.y}, {b, h.y}, {a, h.y}}});
    else
      out.push_back({ShapePiece::kPolygon, {}, 0, {{-h.x, a}, {h.x, a}, {h.x, b}, {-h.x, b}}});
  }
}

// Two caps and the box between them (none when the height leaves no straight part).
void CapsuleShape2D::append_pieces(std::vector<ShapePiece>& out) const {
  // Distance from the middle to each cap centre: radius 10 and height 30 give 5. A height below
  // the diameter clamps to 0 and leaves one circle.
  const float half = std::max(0.0f, _height * 0.5f - _radius);
  out.push_back({ShapePiece::kCircle, {0, -half}, _radius, {}});
  if (half > 0.01f) {
    out.push_back({ShapePiece::kCircle, {0, half}, _radius, {}});
    out.push_back({ShapePiece::kPolygon,
                   {},
                   0,
                   {{-_radius, -half}, {_radius, -half}, {_radius, half}, {-_radius, half}}});
  }
}

void SegmentShape2D::append_pieces(std::vector<ShapePiece>& out) const {
  out.push_back({ShapePiece::kSegment, {}, 0, {_a, _b}});
}

void ConvexPolygonShape2D::set_points(std::vector<Vector2> p) {
  _points = std::move(p);
  // Must be ready before the signal, whose listeners fetch the pieces again.
  _pieces = physics_detail::convex_pieces(_points);
  changed.emit();
}

void ConvexPolygonShape2D::append_pieces(std::vector<ShapePiece>& out) const {
  for (const auto& piece : _pieces) out.push_back({ShapePiece::kPolygon, {}, 0, piece});
}

}  // namespace engine

namespace engine::physics_detail {

namespace {

using Poly = std::vector<Vector2>;
using Idx = std::vector<int>;

float cross3(Vector2 a, Vector2 b, Vector2 c) {
  return (b - a).cross(c - a);
}

float signed_area(const Poly& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
  return a * 0.5f;
}

// Expects counter-clockwise order, where every corner turns left; a small allowance lets nearly
// straight corners pass.
bool convex(const Poly& pts, const Idx& idx) {
  const size_t n = idx.size();
  for (size_t i = 0; i < n; ++i)
    if (cross3(pts[idx[i]], pts[idx[(i + 1) % n]], pts[idx[(i + 2) % n]]) < -1e-4f) return false;
  return true;
}

bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return cross3(a, b, p) > 0 && cross3(b, c, p) > 0 && cross3(c, a, p) > 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<Idx> triangulate(const Poly& pts) {
  std::vector<Idx> tris;
  Idx ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
  size_t guard = 0;
  while (ring.size() > 3 && guard++ < pts.size() * pts.size()) {
    const size_t n = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      if (cross3(pts[a], pts[b], pts[c]) <= 1e-6f) continue;
      bool ear = true;
      for (int k : ring)
        if (k != a && k != b && k != c && inside_triangle(pts[k], pts[a], pts[b], pts[c])) {
          ear = false;
          break;
        }
      if (!ear) continue;
      tris.push_back({a, b, c});
      ring.erase(ring.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not simple: keep what was found
  }
  if (ring.size() == 3 && cross3(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 1e-6f)
    tris.push_back(ring);
  return tris;
}

// Joins pieces across shared edges while the result stays convex and small enough.
void merge(const Poly& pts, std::vector<Idx>& pieces, int max_vertices) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t ai = 0; ai < pieces.size() && !merged; ++ai)
      for (size_t bi = ai + 1; bi < pieces.size() && !merged; ++bi) {
        const Idx& a = pieces[ai];
        const Idx& b = pieces[bi];
        // Both ends of the shared edge are in both pieces: two triangles join to 3 + 3 - 2 = 4
        // vertices.
        if (int(a.size() + b.size()) - 2 > max_vertices) continue;
        for (size_t i = 0; i < a.size() && !merged; ++i) {
          int u = a[i], v = a[(i + 1) % a.size()];
          for (size_t j = 0; j < b.size(); ++j) {
            // Pieces wind the same way, so the shared edge runs from v to u in b.
            if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
            Idx m;
            // Walks a from v round to u, then adds b's vertices past u: {0, 1, 2} and {0, 2, 3}
            // become 0, 1, 2, 3.
            for (size_t k = 0; k < a.size(); ++k) m.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) m.push_back(b[(j + k) % b.size()]);
            if (convex(pts, m)) {
              pieces[ai] = std::move(m);
              pieces.erase(pieces.begin() + long(bi));
              // Indices and sizes are stale after the erase, so all loops stop and the search
              // starts over.
              merged = true;
            }
            break;
          }
        }
      }
  }
}

}  // namespace

std::vector<Poly> convex_pieces(const Poly& polygon, int max_vertices) {
  // With a limit under 3 the fan below would never move on.
  max_vertices = std::max(3, max_vertices);
  Poly pts;
  for (Vector2 p : polygon)
    if (pts.empty() || pts.back().distance_to(p) > 1e-3f) pts.push_back(p);
  while (pts.size() > 1 && pts.front().distance_to(pts.back()) <= 1e-3f) pts.pop_back();
  // Drop collinear points; they add nothing and upset the convexity tests.
  for (size_t i = 0; pts.size() > 3 && i < pts.size();) {
    size_t n = pts.size();
    if (std::abs(cross3(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) < 1e-5f)
      pts.erase(pts.begin() + long(i));
    else
      ++i;
  }
  if (pts.size() < 3 || std::abs(signed_area(pts)) < 1e-4f) return {};
  // The tests for convex corners and ears count left turns as positive.
  if (signed_area(pts) < 0) std::reverse(pts.begin(), pts.end());

  Idx all(pts.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  std::vector<Idx> pieces;
  if (convex(pts, all)) {
    if (int(pts.size()) <= max_vertices) return {pts};
    // A fan of convex pieces from the first vertex.
    for (size_t i = 1; i + 1 < pts.size();) {
      Idx piece{0};
      // A piece is vertex 0 plus a stretch of outline that starts where the last one ended. Ten
      // points with a limit of 8 give 0, 1 to 7 and then 0, 7, 8, 9.
      size_t last = std::min(pts.size() - 1, i + size_t(max_vertices) - 2);
      for (size_t k = i; k <= last; ++k) piece.push_back(int(k));
      pieces.push_back(std::move(piece));
      i = last;
    }
  } else {
    pieces = triangulate(pts);
    merge(pts, pieces, max_vertices);
  }
  std::vector<Poly> out;
  for (const Idx& piece : pieces) {
    Poly p;
    for (int k : piece) p.push_back(pts[size_t(k)]);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace engine::physics_detail

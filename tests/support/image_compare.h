#pragma once
// How far two screenshots of the same size differ, told apart beside edges (where another share
// of coverage is harmless) and away from them.
#include <algorithm>
#include <cstdlib>

#include "engine/render/image.h"

namespace testsupport {

struct Difference {
  double mean = 0;    // mean of each pixel's largest channel difference
  double edges = 0;   // fraction of pixels differing by more than kVisible beside an edge
  double inside = 0;  // the same away from any edge (within 2 pixels the reference is flat)
};
constexpr int kVisible = 24;

inline Difference compare(const engine::Image& ref, const engine::Image& b) {
  Difference d;
  size_t edges = 0, inside = 0;
  double sum = 0;
  auto diff = [](const uint8_t* p, const uint8_t* q) {
    int m = 0;
    for (int k = 0; k < 3; ++k) m = std::max(m, std::abs(int(p[k]) - int(q[k])));
    return m;
  };
  for (int y = 0; y < ref.get_height(); ++y)
    for (int x = 0; x < ref.get_width(); ++x) {
      const uint8_t* p = ref.pixel_ptr(x, y);
      const int m = diff(p, b.pixel_ptr(x, y));
      sum += m;
      if (m <= kVisible) continue;
      bool edge = false;
      for (int dy = -2; dy <= 2 && !edge; ++dy)
        for (int dx = -2; dx <= 2 && !edge; ++dx)
          if (const uint8_t* n = ref.pixel_ptr(x + dx, y + dy)) edge = diff(n, p) > 12;
      ++(edge ? edges : inside);
    }
  const double pixels = double(ref.get_width()) * double(ref.get_height());
  d.mean = sum / pixels;
  d.edges = double(edges) / pixels;
  d.inside = double(inside) / pixels;
  return d;
}

}  // namespace testsupport

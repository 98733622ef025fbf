#include "engine/render/software_blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"

namespace engine {

namespace {

// SDL's blended copy of a partly transparent pixel: each channel, and the alpha as if its
// source were 255, is s * a / 256 + d * (255 - a) / 256, each part rounded down.
inline uint32_t blend(uint32_t s, uint32_t d, uint32_t a) {
  const uint32_t na = 255 - a;
  const uint32_t r = ((((s >> 16) & 0xff) * a) >> 8) + ((((d >> 16) & 0xff) * na) >> 8);
  const uint32_t g = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * na) >> 8);
  const uint32_t b = (((s & 0xff) * a) >> 8) + (((d & 0xff) * na) >> 8);
  const uint32_t al = ((255 * a) >> 8) + (((d >> 24) * na) >> 8);
  return al << 24 | r << 16 | g << 8 | b;
}

#if defined(__SSE2__)
// Four pixels at a time: the same sums as blend(), in 16-bit lanes.
inline __m128i to_argb4(__m128i p) {
  const __m128i ag = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
  return _mm_or_si128(_mm_and_si128(p, ag),
                      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                   _mm_slli_epi32(_mm_and_si128(p, low), 16)));
}

// Two pixels (ARGB, in the low or high half unpacked to 16 bits) blended with their alphas.
inline __m128i blend2(__m128i s, __m128i d) {
  // Each pixel's alpha in all four lanes.
  __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i full = _mm_set1_epi16(255);
  // The alpha lane's source counts as 255.
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  s = _mm_or_si128(_mm_andnot_si128(alpha_lane, s), _mm_and_si128(alpha_lane, full));
  const __m128i sa = _mm_srli_epi16(_mm_mullo_epi16(s, a), 8);
  const __m128i dn = _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8);
  return _mm_add_epi16(sa, dn);
}
#endif

// Pixel by pixel, where there are no vector steps.
inline void blend_few(const uint32_t* from, uint32_t* to, int n) {
  for (int i = 0; i < n; ++i) {
    uint32_t p;
    std::memcpy(&p, from + i, 4);
    const uint32_t a = p >> 24;
    if (a == 0) continue;
    to[i] = a == 255 ? p : blend(p, to[i], a);
  }
}

#if defined(__SSE2__)
// Four pixels of a picture (already ARGB) over four of the frame's: those wholly transparent
// keep what lies under them, opaque ones are copied, the rest blended.
inline __m128i blend4(__m128i p, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
  const __m128i pa = _mm_and_si128(p, alpha);
  const __m128i lo = blend2(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
  const __m128i hi = blend2(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
  const __m128i r = _mm_packus_epi16(lo, hi);
  const __m128i keep = _mm_cmpeq_epi32(pa, zero), take = _mm_cmpeq_epi32(pa, alpha);
  return _mm_or_si128(_mm_andnot_si128(_mm_or_si128(keep, take), r),
                      _mm_or_si128(_mm_and_si128(keep, d), _mm_and_si128(take, p)));
}

inline void blend_one(const uint32_t* from, uint32_t* to) {
  uint32_t p, d;
  std::memcpy(&p, from, 4);
  std::memcpy(&d, to, 4);
  const uint32_t r =
      uint32_t(_mm_cvtsi128_si32(blend4(_mm_cvtsi32_si128(int(p)), _mm_cvtsi32_si128(int(d)))));
  std::memcpy(to, &r, 4);
}
inline void blend_two(const uint32_t* from, uint32_t* to) {
  __m128i* out = reinterpret_cast<__m128i*>(to);
  _mm_storel_epi64(
      out, blend4(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)), _mm_loadl_epi64(out)));
}
#endif

void blend_run(const uint32_t* from, uint32_t* to, int n) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
  for (; i + 4 <= n; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i pa = _mm_and_si128(p, alpha);
    const int none = _mm_movemask_epi8(_mm_cmpeq_epi32(pa, zero));
    if (none == 0xffff) continue;
    const int solid = _mm_movemask_epi8(_mm_cmpeq_epi32(pa, alpha));
    __m128i* out = reinterpret_cast<__m128i*>(to + i);
    if (solid == 0xffff) {
      _mm_storeu_si128(out, p);
      continue;
    }
    _mm_storeu_si128(out, blend4(p, _mm_loadu_si128(out)));
  }
  // The last one to three: a step of two, then one of one, each loading only its pixels.
  if (n - i >= 2) {
    blend_two(from + i, to + i);
    i += 2;
  }
  if (i < n) blend_one(from + i, to + i);
#else
  blend_few(from + i, to + i, n - i);
#endif
}

// A rim of a pixel or two (a box's anti-aliased side) is blended here, without the call.
inline void blend_rim(const uint32_t* from, uint32_t* to, int n) {
#if defined(__SSE2__)
  if (n == 1) {
    blend_one(from, to);
    return;
  }
  if (n == 2) {
    blend_two(from, to);
    return;
  }
#else
  if (n <= 2) {
    blend_few(from, to, n);
    return;
  }
#endif
  blend_run(from, to, n);
}

#if defined(__SSE2__)
inline void prefetch_rims(const uint8_t* pixels, int pitch, int y, int x0, int x1) {
  const char* row = reinterpret_cast<const char*>(pixels) + size_t(y) * size_t(pitch);
  _mm_prefetch(row + size_t(x0) * 4, _MM_HINT_T0);
  _mm_prefetch(row + size_t(x1 - 1) * 4, _MM_HINT_T0);
}
#endif

// SDL's blended copy of a tinted pixel: the colour tinted, then weighed by the tinted alpha
// over what lies under it, each product divided by 255 and rounded down.
#if defined(__SSE2__)
// x / 255 rounded down, exact for every product of two bytes.
inline __m128i div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                        8);
}

// Two tinted pixels (ARGB unpacked to 16 bits) over two of the frame's.
inline __m128i tint2(__m128i s, __m128i d, __m128i tint) {
  const __m128i m = _mm_mullo_epi16(s, tint);  // the alpha lane: the alpha times its tint
  __m128i a = _mm_shufflelo_epi16(div255(m), _MM_SHUFFLE(3, 3, 3, 3));
  a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i alpha_lane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  __m128i c = div255(_mm_mullo_epi16(div255(m), a));
  c = _mm_or_si128(_mm_andnot_si128(alpha_lane, c), _mm_and_si128(alpha_lane, a));
  return _mm_add_epi16(c, div255(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), a), d)));
}
#endif

void tint_run(const uint32_t* from, uint32_t* to, int n, SDL_Color tint) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
  for (; i + 4 <= n; i += 4) {
    const __m128i p = to_argb4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    __m128i* out = reinterpret_cast<__m128i*>(to + i);
    const __m128i d = _mm_loadu_si128(out);
    const __m128i lo = tint2(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero), t);
    const __m128i hi = tint2(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero), t);
    _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    uint32_t p;
    std::memcpy(&p, from + i, 4);
    const uint32_t a = (p >> 24) * tint.a / 255;
    if (a == 0) continue;
    const uint32_t na = 255 - a, d = to[i];
    const uint32_t r = (p & 0xff) * tint.r / 255 * a / 255 + na * ((d >> 16) & 0xff) / 255;
    const uint32_t g = ((p >> 8) & 0xff) * tint.g / 255 * a / 255 + na * ((d >> 8) & 0xff) / 255;
    const uint32_t b = ((p >> 16) & 0xff) * tint.b / 255 * a / 255 + na * (d & 0xff) / 255;
    const uint32_t al = a + na * (d >> 24) / 255;
    to[i] = al << 24 | r << 16 | g << 8 | b;
  }
}

// The part of `dst` within `clip`, and the offset from it back into the picture.
struct Window {
  int x0, y0, x1, y1, dx, dy;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};
Window window_of(const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& clip) {
  return {std::max(dst.x, clip.x),
          std::max(dst.y, clip.y),
          std::min(dst.x + dst.w, clip.x + clip.w),
          std::min(dst.y + dst.h, clip.y + clip.h),
          src.x - dst.x,
          src.y - dst.y};
}

void tint_rows(SDL_Surface* surface, const Image& image, const SDL_Rect& src, const SDL_Rect& dst,
               const SDL_Rect& clip, SDL_Color tint) {
  const Window w = window_of(src, dst, clip);
  if (w.empty()) return;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = w.y0; y < w.y1; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(image.pixel_ptr(0, y + w.dy));
    auto* to = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(surface->pitch));
    tint_run(from + w.x0 + w.dx, to + w.x0, w.x1 - w.x0, tint);
  }
}

void copy_rows(SDL_Surface* surface, const uint32_t* argb, int width, std::span<const RowSpan> rows,
               const SDL_Rect& src, const SDL_Rect& dst, const SDL_Rect& clip) {
  const Window w = window_of(src, dst, clip);
  if (w.empty()) return;
  const int x0 = w.x0, x1 = w.x1, y0 = w.y0, y1 = w.y1, dx = w.dx, dy = w.dy;
  // The columns copied, in the picture.
  const int sx0 = x0 + dx, sx1 = x1 + dx;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (int y = y0; y < y1; ++y) {
#if defined(__SSE2__)
    // The rims read what lies under them: fetched ahead, as nothing streams there.
    if (y == y0)
      for (int k = y0; k < std::min(y1, y0 + 8); ++k)
        prefetch_rims(pixels, surface->pitch, k, x0, x1);
    if (y + 8 < y1) prefetch_rims(pixels, surface->pitch, y + 8, x0, x1);
#endif
    const int sy = y + dy;
    const RowSpan& row = rows[size_t(sy)];
    const int b = std::max(row.begin, sx0), e = std::min(row.end, sx1);
    if (e <= b) continue;
    const uint32_t* from = argb + size_t(sy) * size_t(width);
    // The surface's row, indexed from its column -dx (where the picture's column 0 lands).
    uint32_t* to = reinterpret_cast<uint32_t*>(pixels + size_t(y) * size_t(surface->pitch));
    const int ob = std::clamp(row.opaque_begin, b, e), oe = std::clamp(row.opaque_end, ob, e);
    blend_rim(from + b, to + (b - dx), ob - b);
    copy_pixels(from + ob, to + (ob - dx), oe - ob);
    blend_rim(from + oe, to + (oe - dx), e - oe);
  }
}

bool check_against_sdl() {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN) return false;
  // Every alpha along x, colours and what lies under them varied along y.
  constexpr int kW = 256, kH = 24;
  Image picture(kW, kH);
  std::vector<uint32_t> under(size_t(kW) * kH);
  uint32_t seed = 0x2545f491u;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = next();
      uint8_t* p = picture.data().data() + (size_t(y) * kW + size_t(x)) * 4;
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
      p[3] = uint8_t(x);
      // Extremes of the channels too.
      under[size_t(y) * kW + size_t(x)] = y < 2 ? (y == 0 ? 0xffffffffu : 0u) : next();
    }
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = theirs ? SDL_CreateSoftwareRenderer(theirs) : nullptr;
  SDL_Texture* t =
      r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH)
        : nullptr;
  bool same = false;
  if (ours && t) {
    for (SDL_Surface* s : {ours, theirs})
      for (int y = 0; y < kH; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    under.data() + size_t(y) * kW, size_t(kW) * 4);
    // Converted by SDL, as textures are uploaded.
    std::vector<uint32_t> converted(size_t(kW) * kH);
    SDL_ConvertPixels(kW, kH, SDL_PIXELFORMAT_RGBA32, picture.data().data(), picture.pitch(),
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), kW * 4);
    SDL_UpdateTexture(t, nullptr, converted.data(), kW * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderFlush(r);
    std::vector<RowSpan> rows;
    find_row_spans(picture, SDL_Rect{0, 0, 0, 0}, rows);
    const SDL_Rect whole{0, 0, kW, kH};
    copy_rows(ours, converted.data(), kW, rows, whole, whole, whole);
    // Then tinted, over what that left.
    const SDL_Color tint{201, 90, 17, 180};
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderFlush(r);
    tint_rows(ours, picture, whole, whole, whole, tint);
    same = true;
    for (int y = 0; y < kH && same; ++y)
      same = std::memcmp(static_cast<uint8_t*>(ours->pixels) + size_t(y) * size_t(ours->pitch),
                         static_cast<uint8_t*>(theirs->pixels) + size_t(y) * size_t(theirs->pitch),
                         size_t(kW) * 4) == 0;
  }
  if (t) SDL_DestroyTexture(t);
  if (r) SDL_DestroyRenderer(r);
  if (theirs) SDL_FreeSurface(theirs);
  if (ours) SDL_FreeSurface(ours);
  if (!same) log_info("Blended copies of boxes are left to SDL (its blend differs here)");
  return same;
}

}  // namespace

void rgba_to_argb(const uint8_t* rgba, int pitch, int width, int height, uint8_t* argb,
                  int argb_pitch) {
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = rgba + size_t(y) * size_t(pitch);
    uint8_t* to = argb + size_t(y) * size_t(argb_pitch);
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= width; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x),
                       to_argb4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x))));
#endif
    for (; x < width; ++x) {
      const uint8_t* p = from + 4 * x;
      const uint32_t v = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      std::memcpy(to + 4 * x, &v, 4);
    }
  }
}

void copy_pixels(const uint32_t* from, uint32_t* to, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#endif
  for (; i < n; ++i) to[i] = from[i];
}

void find_row_spans(const Image& image, const SDL_Rect& opaque, std::vector<RowSpan>& out) {
  const int w = image.get_width(), h = image.get_height();
  out.assign(size_t(std::max(h, 0)), RowSpan{});
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = image.pixel_ptr(0, y);
    const bool in_rect = y >= opaque.y && y < opaque.y + opaque.h && opaque.w > 0;
    const auto solid = [&](int x) {
      return p[4 * x + 3] == 255 || (in_rect && x >= opaque.x && x < opaque.x + opaque.w);
    };
    RowSpan& row = out[size_t(y)];
    int b = 0, e = w;
    while (b < e && p[4 * b + 3] == 0 && !solid(b)) ++b;
    while (e > b && p[4 * (e - 1) + 3] == 0 && !solid(e - 1)) --e;
    row.begin = b;
    row.end = e;
    // The longest opaque run.
    int best_b = b, best_e = b;
    for (int x = b; x < e;) {
      if (!solid(x)) {
        ++x;
        continue;
      }
      int run_e = x;
      while (run_e < e && solid(run_e)) ++run_e;
      if (run_e - x > best_e - best_b) {
        best_b = x;
        best_e = run_e;
      }
      x = run_e;
    }
    row.opaque_begin = best_b;
    row.opaque_end = best_e;
  }
}

bool software_blend_matches_sdl() {
  static const bool matches = check_against_sdl();
  return matches;
}

namespace {
// Runs `copy` with the surface locked and the clip kept inside it, when the copy can be done
// here: false (nothing drawn) otherwise.
template <typename Copy>
bool copy_into(SDL_Surface* surface, Vector2i size, const SDL_Rect& src, const SDL_Rect& dst,
               const SDL_Rect& clip, const Copy& copy) {
  if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888 || src.x < 0 || src.y < 0 ||
      src.x + src.w > size.x || src.y + src.h > size.y || src.w != dst.w || src.h != dst.h ||
      !software_blend_matches_sdl())
    return false;
  const SDL_Rect inside{0, 0, surface->w, surface->h};
  SDL_Rect c;
  if (!SDL_IntersectRect(&clip, &inside, &c)) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  copy(c);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}
}  // namespace

bool blend_copy_to_surface(SDL_Surface* surface, std::span<const uint32_t> argb,
                           std::span<const RowSpan> rows, const SDL_Rect& src, const SDL_Rect& dst,
                           const SDL_Rect& clip) {
  const size_t height = rows.size();
  if (height == 0 || argb.size() % height != 0) return false;
  const int width = int(argb.size() / height);
  return copy_into(surface, {width, int(height)}, src, dst, clip, [&](const SDL_Rect& c) {
    copy_rows(surface, argb.data(), width, rows, src, dst, c);
  });
}

bool tinted_copy_to_surface(SDL_Surface* surface, const Image& image, const SDL_Rect& src,
                            const SDL_Rect& dst, const SDL_Rect& clip, SDL_Color tint) {
  return copy_into(surface, image.get_size(), src, dst, clip,
                   [&](const SDL_Rect& c) { tint_rows(surface, image, src, dst, c, tint); });
}

}  // namespace engine

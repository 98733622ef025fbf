#include "engine/util/random.h"

namespace engine {

namespace {
constexpr uint64_t rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::seed(uint64_t seed) {
  // splitmix64 fills the state; it never yields four zero words, which xoshiro cannot leave.
  uint64_t x = seed;
  for (uint64_t& s : _s) {
    s = splitmix64(x);
    x += 0x9E3779B97F4A7C15ull;
  }
}

uint64_t Random::next() {
  const uint64_t result = rotl(_s[1] * 5, 7) * 9;
  const uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = rotl(_s[3], 45);
  return result;
}

uint64_t Random::below(uint64_t n) {
  if (n == 0) return 0;
  // Lemire's multiply-shift: the high word of x * n, redrawn in the thin slice of low words
  // that would favour some values.
  unsigned __int128 m = (unsigned __int128)next() * n;
  uint64_t low = uint64_t(m);
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (low < threshold) {
      m = (unsigned __int128)next() * n;
      low = uint64_t(m);
    }
  }
  return uint64_t(m >> 64);
}

int64_t Random::range(int64_t lo, int64_t hi) {
  if (hi <= lo) return lo;
  const uint64_t span = uint64_t(hi) - uint64_t(lo);
  if (span == UINT64_MAX) return int64_t(next());
  return int64_t(uint64_t(lo) + below(span + 1));
}

}  // namespace engine

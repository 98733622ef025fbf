#pragma once
// The app's own random generator: xoshiro256** seeded through splitmix64, with an unbiased bounded
// draw and a shuffle built on it. Written out here rather than taken from <random> because the
// standard distributions and std::shuffle differ between standard libraries: one seed must give
// one game on every platform.
#include <cstdint>
#include <string_view>
#include <utility>

namespace engine {

// One step of splitmix64: a good 64-bit mix of x (also the usual seed expander).
constexpr uint64_t splitmix64(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// 64-bit FNV-1a of a name: stable across runs, builds and platforms.
constexpr uint64_t fnv1a64(std::string_view text) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (char c : text) {
    h ^= uint8_t(c);
    h *= 0x100000001B3ull;
  }
  return h;
}

class Random {
 public:
  using result_type = uint64_t;

  explicit Random(uint64_t seed = 1) { this->seed(seed); }
  void seed(uint64_t seed);

  // The seed of a named stream drawn from a parent seed: the streams of two names do not
  // overlap in any way a game could notice, and adding draws to one never moves another.
  static uint64_t stream_seed(uint64_t parent, std::string_view name) {
    return splitmix64(parent ^ splitmix64(fnv1a64(name)));
  }

  uint64_t next();
  uint64_t operator()() { return next(); }
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return UINT64_MAX; }

  // A whole number in [0, n), every value equally likely (n > 0; 0 gives 0).
  uint64_t below(uint64_t n);
  // A whole number in [lo, hi], both included (lo <= hi).
  int64_t range(int64_t lo, int64_t hi);
  // A number in [0, 1) with 53 random bits.
  double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
  // A number in [lo, hi).
  double uniform(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // True with probability p.
  bool chance(double p) { return unit() < p; }

  // Fisher-Yates over [first, last) of a random-access range.
  template <typename It>
  void shuffle(It first, It last) {
    const auto n = last - first;
    for (auto i = n - 1; i > 0; --i) {
      const auto j = decltype(i)(below(uint64_t(i) + 1));
      using std::swap;
      swap(first[i], first[j]);
    }
  }
  template <typename Container>
  void shuffle(Container& c) {
    shuffle(c.begin(), c.end());
  }

 private:
  uint64_t _s[4]{};
};

}  // namespace engine

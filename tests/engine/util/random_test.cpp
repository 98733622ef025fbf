// The app's generator: fixed outputs for a seed (the same on every platform), an unbiased bounded
// draw, a shuffle that is a permutation, and named streams that do not follow each other.
#include "engine/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace engine {
namespace {

constexpr uint64_t kPinned42[2] = {1546998764402558742ull, 6990951692964543102ull};
constexpr uint64_t kPinnedStream = 1473215405624588003ull;

// Pinned outputs: a change of algorithm would silently change every seeded game and replay.
TEST(RandomTest, ASeedGivesFixedNumbers) {
  Random r(42);
  const uint64_t first[3] = {r.next(), r.next(), r.next()};
  Random again(42);
  for (uint64_t v : first) EXPECT_EQ(again.next(), v);
  Random pinned(42);
  EXPECT_EQ(pinned.next(), kPinned42[0]);
  EXPECT_EQ(pinned.next(), kPinned42[1]);
  EXPECT_EQ(Random::stream_seed(7, "g_2048"), kPinnedStream);
  EXPECT_NE(Random(1).next(), Random(2).next());
}

// Chi-square of draws below each bound, in at most 64 buckets (value * buckets / bound). The
// large bounds catch a modulo or a plain multiply-shift: 3 * 2^62 leaves a third of the 64-bit
// range that a modulo would fold onto the lowest values.
TEST(RandomTest, BoundedDrawIsUnbiased) {
  const uint64_t bounds[] = {1,  2,   3,    5,    6,          7,          10,
                             37, 100, 1000, 4097, 1ull << 33, 3ull << 62, UINT64_MAX};
  Random r(20261231);
  for (uint64_t n : bounds) {
    const uint64_t buckets = std::min<uint64_t>(n, 64);
    const int draws = int(buckets) * 2000;
    std::vector<int> count(buckets);
    for (int i = 0; i < draws; ++i) {
      const uint64_t v = r.below(n);
      ASSERT_LT(v, n);
      const auto b = uint64_t((unsigned __int128)v * buckets / n);
      ++count[b];
    }
    if (buckets < 2) continue;
    // A bucket's share is the number of values that fall into it over n.
    auto first_of = [&](uint64_t b) {  // the smallest v with v * buckets / n >= b
      return uint64_t(((unsigned __int128)b * n + buckets - 1) / buckets);
    };
    double chi2 = 0;
    for (uint64_t b = 0; b < buckets; ++b) {
      const double share = double(first_of(b + 1) - first_of(b)) / double(n);
      const double expected = draws * share;
      chi2 += (count[b] - expected) * (count[b] - expected) / expected;
    }
    const double df = double(buckets - 1);
    // Far beyond the 99.99th percentile for these degrees of freedom.
    EXPECT_LT(chi2, df + 6 * std::sqrt(2 * df) + 10) << "bound " << n;
  }
}

TEST(RandomTest, RangesAndShufflesStayInBounds) {
  Random r(5);
  for (int i = 0; i < 1000; ++i) {
    const int64_t v = r.range(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    const double u = r.unit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.below(0), 0u);

  // A shuffle is a permutation; every card reaches every place about equally often.
  std::vector<int> places(5 * 5);
  for (int round = 0; round < 20000; ++round) {
    std::vector<int> deck(5);
    std::iota(deck.begin(), deck.end(), 0);
    r.shuffle(deck);
    std::vector<int> sorted = deck;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    for (int p = 0; p < 5; ++p) ++places[size_t(deck[size_t(p)] * 5 + p)];
  }
  for (int n : places) EXPECT_NEAR(n, 4000, 300);
  std::vector<int> a(52), b(52);
  std::iota(a.begin(), a.end(), 0);
  b = a;
  Random s1(9), s2(9);
  s1.shuffle(a);
  s2.shuffle(b);
  EXPECT_EQ(a, b);
}

// Two names of one parent seed give unrelated streams: no shared prefix, no shift of one
// stream reproducing the other.
TEST(RandomTest, NamedStreamsAreUnrelated) {
  Random a(Random::stream_seed(99, "g_2048")), b(Random::stream_seed(99, "g_tcg"));
  std::vector<uint64_t> va(64), vb(64);
  for (auto& v : va) v = a.next();
  for (auto& v : vb) v = b.next();
  for (uint64_t x : va) EXPECT_EQ(std::count(vb.begin(), vb.end(), x), 0);
  EXPECT_NE(Random::stream_seed(99, "g_2048"), Random::stream_seed(100, "g_2048"));
  EXPECT_NE(Random::stream_seed(99, "ab"), Random::stream_seed(99, "ba"));
}

}  // namespace
}  // namespace engine

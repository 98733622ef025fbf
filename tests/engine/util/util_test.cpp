/*
 * Checks the small helpers: an insertion-ordered set, an object pool, grid directions, version
 * numbers and time texts. Most tests walk a table of inputs and expected results and name the
 * failing row in the message, so a new case is usually one more row. The set is also compared with
 * a plain vector through thousands of random edits, and version ordering is checked for every pair
 * of an ascending list. Where a helper reports bad input, the log is captured and its errors are
 * counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/util/directions.h"
#include "engine/util/object_pool.h"
#include "engine/util/ordered_set.h"
#include "engine/util/time_text.h"
#include "engine/util/version.h"

namespace engine {
namespace {

// --- OrderedSet ---------------------------------------------------------------------------------

TEST(OrderedSetTest, KeepsFirstInsertionOrder) {
  // The order goes from b, a, c to a, c when b is erased, and to a, c, b when it comes back.
  OrderedSet<std::string> set{"b", "a", "c"};
  EXPECT_FALSE(set.add("a"));  // already there: keeps its place
  EXPECT_TRUE(set.erase("b"));
  EXPECT_FALSE(set.erase("b"));
  EXPECT_TRUE(set.add("b"));  // re-added: goes last
  EXPECT_EQ(set.to_vector(), (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_TRUE(set.has("c"));
  EXPECT_FALSE(set.has("z"));
  EXPECT_EQ(set.front(), "a");
  EXPECT_EQ(set.back(), "b");

  // If both shared one index, erasing from the copy would make the original lose track of an
  // element it still holds.
  OrderedSet<std::string> copy = set;  // a copy has its own index
  copy.erase("a");
  EXPECT_TRUE(set.has("a"));
  EXPECT_FALSE(copy.has("a"));
  EXPECT_EQ(copy.to_vector(), (std::vector<std::string>{"c", "b"}));
}

TEST(OrderedSetTest, EraseWhileIterating) {
  OrderedSet<int> set;
  for (int i = 0; i < 10; ++i) set.add(i);
  // erase returns the position after the removed element, so only the other branch steps forward.
  // Of 0 to 9 the loop drops 0, 3, 6 and 9, and 8 goes while it stands on 4, which leaves 1, 2, 4,
  // 5 and 7.
  for (auto it = set.begin(); it != set.end();) {
    if (*it % 3 == 0) {
      it = set.erase(it);
    } else {
      if (*it == 4) set.erase(8);  // removing a later element is safe
      ++it;
    }
  }
  EXPECT_EQ(set.to_vector(), (std::vector<int>{1, 2, 4, 5, 7}));
  EXPECT_FALSE(set.has(8));
  // Adding 8 again succeeds only if its lookup entry went together with the element.
  EXPECT_TRUE(set.add(8));
}

TEST(OrderedSetTest, AgreesWithModelThroughRandomEdits) {
  // The standard fixes the output of mt19937 for a seed, so a failure repeats with the same edits.
  std::mt19937 rng(99);
  OrderedSet<int> set;
  std::vector<int> model;
  for (int step = 0; step < 5000; ++step) {
    // With 100 values and 5000 steps, repeated adds and erases of absent values come up often, so
    // both return values are exercised.
    int v = static_cast<int>(rng() % 100);
    // Looked up before either edit: whether the model holds v decides what add or erase must
    // return.
    auto it = std::find(model.begin(), model.end(), v);
    if (rng() % 2) {
      EXPECT_EQ(set.add(v), it == model.end());
      if (it == model.end()) model.push_back(v);
    } else {
      EXPECT_EQ(set.erase(v), it != model.end());
      if (it != model.end()) model.erase(it);
    }
  }
  EXPECT_EQ(set.size(), model.size());
  EXPECT_EQ(set.to_vector(), model);
  for (int v = 0; v < 100; ++v)
    EXPECT_EQ(set.has(v), std::find(model.begin(), model.end(), v) != model.end());
}

// --- ObjectPool ---------------------------------------------------------------------------------

struct Bullet {
  int hits = 0;
};

TEST(ObjectPoolTest, ReusesResetsAndCaps) {
  int resets = 0;
  // Keeps at most two idle objects. With no factory given the pool makes the objects itself, and
  // the callback clears one for its next user.
  ObjectPool<Bullet> pool(2, nullptr, [&](Bullet& b) {
    b.hits = 0;
    ++resets;
  });
  auto a = pool.acquire();
  auto b = pool.acquire();
  auto c = pool.acquire();
  EXPECT_EQ(pool.created(), 3u);
  a->hits = 5;
  // Noted before the release so that the object can be recognised when it comes back.
  Bullet* a_ptr = a.get();
  pool.release(std::move(a));
  pool.release(std::move(b));
  pool.release(std::move(c));  // over the cap: destroyed, not kept
  // A null release changes neither the count of idle objects nor the number of resets.
  pool.release(nullptr);
  EXPECT_EQ(pool.available(), 2u);
  // Resets are counted before the next acquire, so they happen on release, and just for the two
  // objects that are kept.
  EXPECT_EQ(resets, 2);

  auto again = pool.acquire();
  auto again2 = pool.acquire();
  // The test does not depend on which idle object is handed out first.
  EXPECT_TRUE(again.get() == a_ptr || again2.get() == a_ptr);
  EXPECT_EQ(again->hits + again2->hits, 0);
  EXPECT_EQ(pool.created(), 3u);  // nothing new was made
}

TEST(ObjectPoolTest, FactoryAndPrewarm) {
  int made = 0;
  ObjectPool<Bullet> pool(3, [&] {
    ++made;
    auto b = std::make_unique<Bullet>();
    b->hits = 100;
    return b;
  });
  pool.prewarm(10);  // limited by the capacity
  EXPECT_EQ(made, 3);
  EXPECT_EQ(pool.available(), 3u);
  // No reset callback was given, so the 100 set by the factory reaches the caller unchanged.
  EXPECT_EQ(pool.acquire()->hits, 100);
  // Lowering the capacity also drops idle objects that no longer fit.
  pool.set_capacity(1);
  EXPECT_EQ(pool.available(), 1u);
}

// --- Directions ---------------------------------------------------------------------------------

TEST(DirectionsTest, StepsOppositesAndRotations) {
  using D = Direction;
  // The y axis points down, so up is (0, -1), and clockwise runs up, right, down, left. NONE maps
  // to itself under each rotation.
  struct Case {
    D d;
    Vector2i step;
    D opposite, cw, ccw;
    const char* name;
  } cases[] = {
      {D::UP, {0, -1}, D::DOWN, D::RIGHT, D::LEFT, "up"},
      {D::DOWN, {0, 1}, D::UP, D::LEFT, D::RIGHT, "down"},
      {D::LEFT, {-1, 0}, D::RIGHT, D::UP, D::DOWN, "left"},
      {D::RIGHT, {1, 0}, D::LEFT, D::DOWN, D::UP, "right"},
      {D::NONE, {0, 0}, D::NONE, D::NONE, D::NONE, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(direction_to_vector2i(c.d), c.step);
    EXPECT_EQ(direction_to_vector2(c.d), Vector2(c.step));
    EXPECT_EQ(opposite(c.d), c.opposite);
    EXPECT_EQ(rotated_clockwise(c.d), c.cw);
    EXPECT_EQ(rotated_counter_clockwise(c.d), c.ccw);
    // Comparing with a std::string compares the characters and not two pointers.
    EXPECT_EQ(direction_name(c.d), std::string(c.name));
    EXPECT_EQ(direction_from_name(c.name), c.d);
    EXPECT_EQ(direction_from_vector(c.step), c.d);
    EXPECT_EQ(direction_from_vector(Vector2(c.step)), c.d);
  }
  EXPECT_EQ(direction_from_name("sideways"), D::NONE);
  // The list leaves out NONE, and its order is fixed here, so code that walks it visits the
  // directions in the same order each time.
  EXPECT_EQ((std::vector<D>(std::begin(kDirections), std::end(kDirections))),
            (std::vector<D>{D::UP, D::DOWN, D::LEFT, D::RIGHT}));
}

TEST(DirectionsTest, FromVectorTakesTheDominantAxis) {
  using D = Direction;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector2 v;
    // The vector must be longer than this: (3, 4) has length 5 and gives NONE at a limit of 5,
    // while (3, 4.1), at about 5.08, gives DOWN. NaN and infinite parts give NONE too.
    float min_length;
    D expected;
  } cases[] = {
      {{30, -10}, 0, D::RIGHT}, {{-30, 29}, 0, D::LEFT},
      {{2, 40}, 0, D::DOWN},    {{-1, -40}, 0, D::UP},
      {{5, 5}, 0, D::RIGHT},    {{-5, -5}, 0, D::LEFT},  // ties: horizontal
      {{0, 0}, 0, D::NONE},     {{3, 4}, 5, D::NONE},
      {{3, 4.1f}, 5, D::DOWN},  {{std::nanf(""), 1}, 0, D::NONE},
      {{inf, 0}, 0, D::NONE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(direction_from_vector(c.v, c.min_length), c.expected) << c.v.x << "," << c.v.y;
  // The absolute value of INT32_MIN is 2147483648, one more than an int32 can hold, yet it must
  // still outweigh the 5.
  EXPECT_EQ(direction_from_vector(Vector2i(INT32_MIN, 5)), D::LEFT);  // no overflow in abs
}

// --- Version ------------------------------------------------------------------------------------

TEST(VersionTest, ParsesTolerantForms) {
  struct Case {
    const char* text;
    bool valid;
    // The text printed after parsing: the v prefix, outer spaces, leading zeros and build part are
    // gone, but the number of parts stays as written, so 1.2 does not become 1.2.0.
    const char* normalised;
  } cases[] = {
      {"1.2.3", true, "1.2.3"},
      {"v1.2", true, "1.2"},
      {"V10", true, "10"},
      {" 1.2.3 \n", true, "1.2.3"},
      {"1.2.3-beta", true, "1.2.3-beta"},
      {"1.2.3-rc.1+build.5", true, "1.2.3-rc.1"},
      {"1.0.0-alpha-2", true, "1.0.0-alpha-2"},
      {"1.2.3.4", true, "1.2.3.4"},
      {"01.002", true, "1.2"},
      {"", false, "invalid"},
      {"v", false, "invalid"},
      {"abc", false, "invalid"},
      {"1..2", false, "invalid"},
      {"1.2.", false, "invalid"},
      {".1", false, "invalid"},
      {"1.x", false, "invalid"},
      {"-1.2", false, "invalid"},
      {"1.2.3-", false, "invalid"},
      {"1.2.3-beta..1", false, "invalid"},
      {"1.2.3-be ta", false, "invalid"},
      {"1.2.3+", false, "invalid"},
      {"1.2.3.4.5", false, "invalid"},
      {"99999999999.0", false, "invalid"},  // beyond int: not silently wrapped
      {"1.2 3", false, "invalid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = Version::try_parse(c.text);
    EXPECT_EQ(v.has_value(), c.valid);
    // Capturing starts after try_parse, so the errors counted below come from parse alone: one for
    // each bad text, none for a good one.
    LogCapture log;
    Version parsed = Version::parse(c.text);
    EXPECT_EQ(parsed.is_valid(), c.valid);
    EXPECT_EQ(parsed.to_string(), c.normalised);
    EXPECT_EQ(log.errors().size(), c.valid ? 0u : 1u);
  }
  Version v = Version::parse("4.5.6-beta");
  EXPECT_EQ(v.major(), 4);
  EXPECT_EQ(v.minor(), 5);
  EXPECT_EQ(v.patch(), 6);
  EXPECT_EQ(v.prerelease(), "beta");
  LogCapture log;
  Version::parse(std::string(10000, 'x'));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_LT(log.errors()[0].size(), 200u);  // a huge text is not copied into the log whole
}

TEST(VersionTest, OrderingTable) {
  // Strictly ascending; every pair must compare accordingly.
  const char* ascending[] = {
      "garbage",  // invalid: lowest
      "0.9",        "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
      "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-rc.1",
      "1.0.0",      "1.0.1",        "1.2",           "1.2.3-beta",
      "1.2.3",      "1.2.3.1",      "1.10",          "2",
      "10.0.0",
  };
  constexpr size_t n = std::size(ascending);
  // A text that does not parse becomes a default Version, which sorts below the valid ones in the
  // table.
  auto version = [](const char* text) { return Version::try_parse(text).value_or(Version()); };
  // Compares each pair in both orders and each entry with itself. The list holds the awkward
  // cases: beta.2 before beta.11 as numbers, alpha.1 before alpha.beta, and a prerelease before
  // its release.
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = 0; j < n; ++j) {
      Version a = version(ascending[i]), b = version(ascending[j]);
      int expected = i < j ? -1 : (i > j ? 1 : 0);
      int got = a.compare(b);
      // Reduces the result to its sign, since compare may return any positive or negative number:
      // 5 becomes 1 and -3 becomes -1.
      EXPECT_EQ((got > 0) - (got < 0), expected) << ascending[i] << " vs " << ascending[j];
    }
  }
  // Same version written differently.
  struct Same {
    // Missing parts count as zero, the build part is ignored, and two invalid versions are equal.
    const char* a;
    const char* b;
  } same[] = {{"1.2", "1.2.0"},
              {"v1.2.0", "1.2"},
              {"1", "1.0.0.0"},
              {"1.2.3+a", "1.2.3+b"},
              {"bad", "worse"}};
  for (const auto& s : same) EXPECT_EQ(version(s.a), version(s.b)) << s.a;
  // Parts compare as numbers; as text, 10 would come before 9.
  EXPECT_LT(Version(1, 9, 9), Version(1, 10, 0));
  EXPECT_FALSE(Version(1, -1, 0).is_valid());
}

// --- time texts ---------------------------------------------------------------------------------

TEST(TimeTextTest, TruncatesAndKeepsGrowing) {
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // The first two formats let the minutes grow without hours, so 6000 s is 100:00, while the third
  // splits off hours and gives 01:40:00. Digits below the last shown unit are cut and not rounded,
  // and negative or NaN times read as zero.
  struct Case {
    double seconds;
    const char* mm_ss_sss;
    const char* mm_ss;
    const char* hh_mm_ss;
  } cases[] = {
      {0, "00:00.000", "00:00", "00:00:00"},
      {0.3, "00:00.300", "00:00", "00:00:00"},  // 0.29999.. in binary still shows .300
      {1.0005, "00:01.000", "00:01", "00:00:01"},
      {59.9996, "00:59.999", "00:59", "00:00:59"},     // never shows a time not reached
      {59.9999999, "01:00.000", "01:00", "00:01:00"},  // within a microsecond: snapped
      {61.25, "01:01.250", "01:01", "00:01:01"},
      {3599.999, "59:59.999", "59:59", "00:59:59"},
      {3600, "60:00.000", "60:00", "01:00:00"},
      {6000, "100:00.000", "100:00", "01:40:00"},  // minutes past 99 keep growing
      {86399, "1439:59.000", "1439:59", "23:59:59"},
      {360000, "6000:00.000", "6000:00", "100:00:00"},
      {-5, "00:00.000", "00:00", "00:00:00"},
      {-0.0001, "00:00.000", "00:00", "00:00:00"},
      {nan, "00:00.000", "00:00", "00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(format_time_mm_ss_sss(c.seconds), c.mm_ss_sss);
    EXPECT_EQ(format_time_mm_ss(c.seconds), c.mm_ss);
    EXPECT_EQ(format_time_hh_mm_ss(c.seconds), c.hh_mm_ss);
  }
  // Huge and infinite times are clamped, not undefined.
  EXPECT_FALSE(format_time_hh_mm_ss(inf).empty());
  // Both go to the same upper limit, so the texts are equal.
  EXPECT_EQ(format_time_hh_mm_ss(inf), format_time_hh_mm_ss(1e300));
}

}  // namespace
}  // namespace engine

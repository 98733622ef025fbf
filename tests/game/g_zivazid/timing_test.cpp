// The clock arithmetic alone: judgement windows, the chained lighting windows and the outline
// test that routes touches.
#include "game/g_zivazid/zivazid_timing.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace app {
namespace {

using T = ZivazidTiming;

TEST(ZivazidTimingTest, PressesAreJudgedByTheirDistanceFromTheNoteEitherSide) {
  struct Case {
    double distance;
    T::Accuracy expected;
  };
  // Overhead 1 s: perfect within 0.15 s, good within 0.5 s.
  const Case cases[] = {{0, T::PERFECT}, {0.14, T::PERFECT}, {0.16, T::GOOD},
                        {0.49, T::GOOD}, {0.51, T::MISSED},  {3, T::MISSED}};
  for (const Case& c : cases)
    for (double side : {1.0, -1.0})
      EXPECT_EQ(T::judge(10.0 + side * c.distance, 10.0, 1.0), c.expected) << side * c.distance;
  // Margins are shares of the overhead: two beats of 150 bpm are 0.8 s.
  EXPECT_EQ(T::judge(0.11, 0, 0.8), T::PERFECT);
  EXPECT_EQ(T::judge(0.13, 0, 0.8), T::GOOD);
  EXPECT_EQ(T::judge(0.5, 0, 0.8, 0.5, 0.2), T::GOOD);
  EXPECT_EQ(T::judge(0.5, 0, 0.8, 0.7, 0.0), T::PERFECT);
}

TEST(ZivazidTimingTest, TheClockIsMinusTheTimeLeftWhileCountingElseTheAudioLessTheOffset) {
  EXPECT_DOUBLE_EQ(T::clock(true, 2.5, 7.0, 0.1), -2.5);
  EXPECT_DOUBLE_EQ(T::clock(false, 2.5, 7.0, 0.1), 6.9);
  EXPECT_EQ(T::clock(false, 0, 10.1, T::offset_seconds(100)), 10.0);
  EXPECT_DOUBLE_EQ(T::overhead_of(0.5), 1.0);
}

// Lights the notes of `times` over frames whose clocks are `rights`; how often each lit.
std::map<double, int> light(const std::vector<double>& times, const std::vector<double>& rights,
                            double start, double overhead) {
  T::LightChain chain;
  chain.reset(start);
  std::map<double, int> count;
  for (double t : times) count[t] = 0;
  for (double r : rights) {
    const T::Window w = chain.advance(r, overhead);
    for (double t : times)
      if (w.contains(t)) ++count[t];
  }
  return count;
}

// A countdown of `seconds` in frames of 1/60 s (the clock is minus the time left), then the
// audio from 0 less the offset, up to `end`.
std::vector<double> play_clock(double offset, double end, double seconds = 3.0) {
  std::vector<double> rights;
  for (int f = 0; f <= int(seconds * 60); ++f) rights.push_back(-(seconds - f / 60.0));
  for (int f = 0; f / 60.0 <= end; ++f) rights.push_back(f / 60.0 - offset);
  return rights;
}

TEST(ZivazidTimingTest, ChainedWindowsLightEveryNoteOnceAcrossTheHandOverWhateverTheOffset) {
  // Notes just before and at the two-beat mark, and on later frames' edges.
  const std::vector<double> times{0.0, 0.5, 0.99, 1.0 - 1 / 120.0, 1.0, 1.005, 1.01, 2.0, 7.25};
  for (double offset : {0.0, 0.004, 0.015, 0.3, -0.05}) {
    for (const auto& [t, n] : light(times, play_clock(offset, 9), -3.0, 1.0))
      EXPECT_EQ(n, 1) << "note " << t << " offset " << offset;
  }
}

TEST(ZivazidTimingTest, AResumeCountdownMidSongLightsNothingAndPlayGoesOnFromTheMark) {
  const std::vector<double> times{0.5, 1.5, 4.9, 5.2, 6.0, 6.5};
  // Play to 5 s, pause, a resume countdown, then the held audio goes on.
  std::vector<double> rights = play_clock(0.015, 5.0);
  const size_t countdown_from = rights.size();
  for (int f = 0; f <= 180; ++f) rights.push_back(-(3 - f / 60.0));
  const size_t countdown_to = rights.size();
  for (int f = 1; f <= 120; ++f) rights.push_back(5.0 - 0.015 + f / 60.0);
  T::LightChain chain;
  chain.reset(-3);
  std::map<double, int> count;
  for (size_t i = 0; i < rights.size(); ++i) {
    const T::Window w = chain.advance(rights[i], 1.0);
    if (i >= countdown_from && i < countdown_to) {
      EXPECT_TRUE(w.empty()) << rights[i];
    }
    for (double t : times)
      if (w.contains(t)) ++count[t];
  }
  for (double t : times) EXPECT_EQ(count[t], 1) << t;
}

TEST(ZivazidTimingTest, AWindowOpensOnlyWhenTheClockPassesTheMark) {
  T::LightChain chain;
  chain.reset(-3);
  EXPECT_TRUE(chain.advance(-3, 1).empty());
  const T::Window w = chain.advance(-2.5, 1);
  EXPECT_EQ(w.lo, -2.0);
  EXPECT_EQ(w.hi, -1.5);
  EXPECT_FALSE(w.contains(-2.0));
  EXPECT_TRUE(w.contains(-1.5));
  EXPECT_TRUE(chain.advance(-2.6, 1).empty()) << "the mark never goes back";
  EXPECT_EQ(chain.mark(), -2.5);
}

TEST(ZivazidTimingTest, OutlinesHoldTheirInsideAndBorderButNothingElse) {
  const std::vector<engine::Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<engine::Vector2> slanted{{0, 0}, {10, 5}, {10, 15}, {0, 10}};
  struct Case {
    const std::vector<engine::Vector2>* polygon;
    engine::Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {&square, {5, 5}, true},      {&square, {10, 5}, true},   {&square, {0, 0}, true},
      {&square, {10.1f, 5}, false}, {&square, {-1, -1}, false}, {&slanted, {5, 2.5f}, true},
      {&slanted, {5, 2.4f}, false}, {&slanted, {5, 12}, true},  {&slanted, {9, 14}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(T::contains(*c.polygon, c.point), c.inside) << c.point.x << "," << c.point.y;
  EXPECT_FALSE(T::contains(std::vector<engine::Vector2>{{0, 0}, {1, 1}}, {0, 0}));
}

}  // namespace
}  // namespace app

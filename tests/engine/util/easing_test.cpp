/*
 * Checks the easing functions in two ways: against exact values worked out from the formulas, and
 * by sweeping every listed pair of curve and ease type for properties they share. The sweep covers
 * the exact ends, bad input, the seam of the two-part forms and the size of the steps between
 * samples. It would catch a broken piece that the few reference points miss.
 */
#include "engine/util/easing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// The sweep sees only what these two lists name, so a new curve or ease type has to be added here
// by hand.
constexpr Transition kAllTransitions[] = {
    Transition::kLinear, Transition::kSine,    Transition::kQuad,   Transition::kCubic,
    Transition::kQuart,  Transition::kQuint,   Transition::kExpo,   Transition::kCirc,
    Transition::kBack,   Transition::kElastic, Transition::kBounce, Transition::kSpring};
constexpr EaseType kAllEases[] = {EaseType::kIn, EaseType::kOut, EaseType::kInOut,
                                  EaseType::kOutIn};

TEST(Easing, CubicStepsReadThePageTransitionValues) {
  // 0 -> 100 over 0.5 s, read at 0.25 s.
  EXPECT_DOUBLE_EQ(interpolate(Transition::kCubic, EaseType::kOut, 0, 100, 0.25 / 0.5), 87.5);
  EXPECT_DOUBLE_EQ(interpolate(Transition::kCubic, EaseType::kIn, 0, 100, 0.25 / 0.5), 12.5);
  // A falling range uses the same curve: the ease-out is at 1 - 0.5^3 = 0.875, and 100 - 100 x
  // 0.875 = 12.5.
  EXPECT_DOUBLE_EQ(interpolate(Transition::kCubic, EaseType::kOut, 100, 0, 0.5), 12.5);
}

TEST(Easing, ReferenceValuesOfTheClassicCurves) {
  struct Case {
    Transition trans;
    EaseType type;
    double t, want;
  };
  // The out-in rows show how the halves join: at 0.25 the cubic is half of its ease-out at 0.5,
  // 0.875 / 2 = 0.4375, and at 0.75 it is 0.5 plus half of its ease-in, 0.5 + 0.125 / 2 = 0.5625.
  const Case cases[] = {
      {Transition::kLinear, EaseType::kOutIn, 0.3, 0.3},
      {Transition::kQuad, EaseType::kInOut, 0.25, 0.125},
      {Transition::kQuart, EaseType::kOut, 0.5, 0.9375},
      {Transition::kQuint, EaseType::kIn, 0.5, 0.03125},
      {Transition::kSine, EaseType::kOut, 0.5, std::sqrt(0.5)},
      {Transition::kExpo, EaseType::kIn, 0.5, 0.03125},
      {Transition::kExpo, EaseType::kInOut, 0.75, 1 - 0.03125 / 2},
      {Transition::kCirc, EaseType::kIn, 0.6, 0.2},
      {Transition::kBack, EaseType::kIn, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
      // The in-out back overshoots further (s x 1.525).
      {Transition::kBack, EaseType::kInOut, 0.25, 0.125 * (3.5949095 * 0.5 - 2.5949095)},
      {Transition::kElastic, EaseType::kOut, 0.5, 1.015625},
      {Transition::kBounce, EaseType::kOut, 0.5, 0.765625},
      {Transition::kBounce, EaseType::kIn, 0.5, 0.234375},
      {Transition::kCubic, EaseType::kOutIn, 0.25, 0.4375},
      {Transition::kCubic, EaseType::kOutIn, 0.75, 0.5625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("trans " + std::to_string(int(c.trans)) + " ease " + std::to_string(int(c.type)) +
                 " t " + std::to_string(c.t));
    EXPECT_NEAR(ease(c.trans, c.type, c.t), c.want, 1e-6);
  }
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndIsContinuous) {
  for (Transition trans : kAllTransitions) {
    for (EaseType type : kAllEases) {
      SCOPED_TRACE("trans " + std::to_string(int(trans)) + " ease " + std::to_string(int(type)));
      EXPECT_EQ(ease(trans, type, 0.0), 0.0);
      EXPECT_EQ(ease(trans, type, 1.0), 1.0);
      // Out of range and NaN read as the nearest end.
      EXPECT_EQ(ease(trans, type, -0.5), 0.0);
      EXPECT_EQ(ease(trans, type, 1.5), 1.0);
      EXPECT_EQ(ease(trans, type, std::nan("")), 0.0);
      // No visible jump at the ends or at the middle of the two-part forms. The classic expo and
      // elastic curves are 2^-10 off at their far ends, which the exact end values cover up.
      constexpr double kJump = 1e-3;
      // The steep start of the circular ease-out still fits: sqrt(1 - (1 - 1e-9)^2) is about
      // 4.5e-5.
      EXPECT_NEAR(ease(trans, type, 1e-9), 0.0, kJump);
      EXPECT_NEAR(ease(trans, type, 1 - 1e-9), 1.0, kJump);
      if (type == EaseType::kInOut || type == EaseType::kOutIn) {
        EXPECT_NEAR(ease(trans, type, 0.5 - 1e-9), ease(trans, type, 0.5 + 1e-9), kJump);
      }
      // Adjacent samples never jump: a broken piece would.
      double prev = 0.0, max = 0.0, min = 0.0;
      for (int i = 1; i <= 1000; ++i) {
        const double v = ease(trans, type, i / 1000.0);
        // The bound is tied to the 1000 samples: the circular ease-out covers about 0.0447 in its
        // first step, and with 500 samples that step would be about 0.063 and fail.
        EXPECT_LT(std::abs(v - prev), 0.05) << "at " << i;
        prev = v;
        max = std::max(max, v);
        min = std::min(min, v);
      }
      const bool overshoots = trans == Transition::kBack || trans == Transition::kElastic ||
                              trans == Transition::kSpring;
      if (!overshoots) {
        EXPECT_GE(min, 0.0);
        EXPECT_LE(max, 1.0);
      } else if (type == EaseType::kOut) {
        // Of the curves that may leave the range, only the ease-out form is held to passing 1.
        EXPECT_GT(max, 1.0);
      }
    }
  }
}

}  // namespace
}  // namespace engine

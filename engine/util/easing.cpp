#include "engine/util/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Overshoot of back and period of elastic; the classic in-out forms use wider ones.
struct Shape {
  double back = 1.70158;  // about 10% overshoot
  double period = 0.3;
};
constexpr Shape kShape{};
constexpr Shape kInOutShape{1.70158 * 1.525, 0.3 * 1.5};

// Each curve as its "in" form over [0, 1]; out, in-out and out-in are built from it.
double ease_in(Transition trans, double t, const Shape& shape) {
  switch (trans) {
    case Transition::kLinear:
      return t;
    case Transition::kSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Transition::kQuad:
      return t * t;
    case Transition::kCubic:
      return t * t * t;
    case Transition::kQuart:
      return t * t * t * t;
    case Transition::kQuint:
      return t * t * t * t * t;
    case Transition::kExpo:
      return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Transition::kCirc:
      return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
    case Transition::kBack: {
      const double s = shape.back;
      return t * t * ((s + 1.0) * t - s);
    }
    case Transition::kElastic: {
      if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
      const double p = shape.period;
      const double s = p / 4.0;
      const double u = t - 1.0;
      return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * kPi) / p));
    }
    case Transition::kBounce: {
      // Mirror of the bouncing "out" curve.
      double u = 1.0 - t;
      double out;
      if (u < 1.0 / 2.75) {
        out = 7.5625 * u * u;
      } else if (u < 2.0 / 2.75) {
        u -= 1.5 / 2.75;
        out = 7.5625 * u * u + 0.75;
      } else if (u < 2.5 / 2.75) {
        u -= 2.25 / 2.75;
        out = 7.5625 * u * u + 0.9375;
      } else {
        u -= 2.625 / 2.75;
        out = 7.5625 * u * u + 0.984375;
      }
      return 1.0 - out;
    }
    case Transition::kSpring: {
      // Mirror of a damped spring that overshoots the end and settles on it.
      const double u = 1.0 - t;
      const double out = 1.0 - std::exp(-5.0 * u) * (1.0 - u) * std::cos(3.0 * kPi * u);
      return 1.0 - out;
    }
  }
  return t;
}

}  // namespace

double ease(Transition trans, EaseType type, double t) {
  if (!(t > 0.0)) return 0.0;  // also NaN
  if (t >= 1.0) return 1.0;
  switch (type) {
    case EaseType::kIn:
      return ease_in(trans, t, kShape);
    case EaseType::kOut:
      return 1.0 - ease_in(trans, 1.0 - t, kShape);
    case EaseType::kInOut:
      return t < 0.5 ? ease_in(trans, 2.0 * t, kInOutShape) / 2.0
                     : 1.0 - ease_in(trans, 2.0 - 2.0 * t, kInOutShape) / 2.0;
    case EaseType::kOutIn:
      return t < 0.5 ? (1.0 - ease_in(trans, 1.0 - 2.0 * t, kShape)) / 2.0
                     : 0.5 + ease_in(trans, 2.0 * t - 1.0, kShape) / 2.0;
  }
  return t;
}

}  // namespace engine

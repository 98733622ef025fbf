#pragma once
// Easing curves of the tween builder: a transition shape and the way it is applied.
namespace engine {

enum class Transition {
  kLinear,
  kSine,
  kQuad,
  kCubic,
  kQuart,
  kQuint,
  kExpo,
  kCirc,
  kBack,
  kElastic,
  kBounce,
  kSpring,
};

enum class EaseType { kIn, kOut, kInOut, kOutIn };

// Progress of a step at fraction t of its time (t is clamped to [0, 1]). Exactly 0 at 0 and 1 at 1;
// back, elastic and spring overshoot in between.
double ease(Transition trans, EaseType type, double t);

// from + (to - from) * ease(...), the form a tween step uses.
inline double interpolate(Transition trans, EaseType type, double from, double to, double t) {
  return from + (to - from) * ease(trans, type, t);
}

}  // namespace engine

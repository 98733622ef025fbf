#pragma once
// The rhythm game's clock arithmetic, apart from any node so it can be tested alone: how a press
// is judged against a note, which note times a frame lights, and where a touch lands.
//
// Lighting: a note is lit one overhead (two beats) before its time, so its sweep completes on
// the beat. Each frame lights the notes in (mark + overhead, right + overhead], where `right` is
// this frame's clock and `mark` the right end of the last window that lit anything; the mark only
// moves forward. Chained this way, every note lights exactly once whatever the frames, the
// countdowns and the offset do: a resume countdown (whose clock runs below the mark) lights
// nothing, and the hand-over from the countdown to the audio clock neither repeats nor skips.
#include <cstdint>
#include <span>

#include "engine/core/math.h"

namespace app {

struct ZivazidTiming {
  enum Accuracy : int {
    NA = 0,  // never reported
    GOOD = 1,
    PERFECT = 2,
    MISSED = 3,
  };

  static constexpr double kPerfectMargin = 0.15;   // share of the overhead
  static constexpr double kGoodMargin = 0.35;      // the good band beyond the perfect window
  static constexpr double kDefaultOverhead = 0.8;  // seconds; the cube sets two beats
  static constexpr int64_t kDefaultOffsetMs = 15;

  // A press at `press` against a note due at `note`: PERFECT within perfect_margin × overhead,
  // GOOD within (perfect_margin + good_margin) × overhead, else MISSED; either side.
  static Accuracy judge(double press, double note, double overhead,
                        double perfect_margin = kPerfectMargin, double good_margin = kGoodMargin);

  // Two beats of a song.
  static double overhead_of(double beat_interval) { return 2 * beat_interval; }
  static double offset_seconds(int64_t offset_ms) { return double(offset_ms) / 1000.0; }
  // A frame's clock: while counting down, minus the time left (the negative times before the
  // song's start; no offset); else the heard audio position less the offset.
  static double clock(bool counting_down, double time_left, double audio_position, double offset) {
    return counting_down ? -time_left : audio_position - offset;
  }

  // Note times lit by one frame: (lo, hi].
  struct Window {
    double lo = 0;
    double hi = 0;
    bool empty() const { return !(hi > lo); }
    bool contains(double t) const { return t > lo && t <= hi; }
  };

  class LightChain {
   public:
    // The clock value from which lighting starts (the countdown's start after a reset).
    void reset(double start) { _mark = start; }
    double mark() const { return _mark; }
    // The window of the frame whose clock reads `right`; empty (the mark kept) unless right is
    // past the mark.
    Window advance(double right, double overhead) {
      if (!(right > _mark)) return {};
      const Window w{_mark + overhead, right + overhead};
      _mark = right;
      return w;
    }

   private:
    double _mark = 0;
  };

  // Whether the point lies inside the polygon or on its border (a border point belongs to both
  // cells that share it; the caller's order settles which one takes it).
  static bool contains(std::span<const engine::Vector2> polygon, engine::Vector2 point);
};

}  // namespace app

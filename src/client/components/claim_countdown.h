#pragma once
// The live countdowns of disabled claim buttons: the owner lists each claim whose cooldown is
// above 0 when it renders, then feeds every frame's time in. Time is gathered until a whole
// second has passed; then every listed button shows its remaining time rounded up, and the
// tick reports whether one of them ran out, so the owner renders again.
#include <vector>

#include "engine/ui/button.h"

namespace app {

class ClaimCountdown {
 public:
  // hh:mm:ss (a daily free claim) or mm:ss (a video claim).
  enum class Format { kHours, kMinutes };

  // Forgets every claim and the gathered time.
  void clear();
  // Lists a claim; a cooldown of 0 or less is not listed.
  void add(engine::Button* button, Format format, double seconds_left);
  bool is_running() const { return !_claims.empty(); }
  // Seconds left of the claim shown by `button` as last ticked; 0 when it is not listed.
  double get_left(const engine::Button* button) const;

  // One frame's time; true when a listed claim has reached 0.
  bool tick(double delta);

  static std::string format_left(Format format, double seconds_left);

 private:
  struct Claim {
    engine::Button* button;
    Format format;
    double left;
  };
  std::vector<Claim> _claims;
  double _gathered = 0;
};

}  // namespace app

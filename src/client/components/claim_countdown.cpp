/*
 * Counts listed claims down in steps of at least one second and writes the time left on their
 * buttons. It stores plain button pointers that tick writes through, so the owner must call clear
 * before those buttons go away.
 */
#include "client/components/claim_countdown.h"

#include <cmath>

#include "engine/util/time_text.h"

namespace app {

void ClaimCountdown::clear() {
  _claims.clear();
  _gathered = 0;
}

void ClaimCountdown::add(engine::Button* button, Format format, double seconds_left) {
  if (!button || seconds_left <= 0) return;
  _claims.push_back({button, format, seconds_left});
}

double ClaimCountdown::get_left(const engine::Button* button) const {
  for (const Claim& c : _claims)
    if (c.button == button) return c.left;
  return 0;
}

std::string ClaimCountdown::format_left(Format format, double seconds_left) {
  // The time texts truncate; a countdown shows the second it is in, so round up.
  const double shown = std::ceil(seconds_left);
  return format == Format::kHours ? engine::format_time_hh_mm_ss(shown)
                                  : engine::format_time_mm_ss(shown);
}

bool ClaimCountdown::tick(double delta) {
  if (_claims.empty()) return false;
  _gathered += delta;
  if (_gathered < 1.0) return false;
  bool ended = false;
  for (Claim& c : _claims) {
    // A finished claim is skipped, so its end is reported by one tick.
    if (c.left <= 0) continue;
    // Subtracts all the gathered time, such as 1.25, so slow frames cause no drift.
    c.left -= _gathered;
    c.button->set_text(format_left(c.format, std::max(0.0, c.left)));
    if (c.left <= 0) ended = true;
  }
  _gathered = 0;
  return ended;
}

}  // namespace app

#pragma once
// The orientation passed with every interstitial and rewarded-video load and show, taken from the
// screen at that moment.
namespace app {

namespace AdOrientation {
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 2;

// PORTRAIT while the screen is upright, else LANDSCAPE.
int current();
}  // namespace AdOrientation

}  // namespace app

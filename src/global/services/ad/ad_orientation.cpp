/*
 * Turns the engine's portrait test into one of two numbers, reading it afresh on each call.
 */
#include "global/services/ad/ad_orientation.h"

#include "engine/os/os.h"

namespace app::AdOrientation {

int current() {
  return engine::os().is_portrait() ? PORTRAIT : LANDSCAPE;
}

}  // namespace app::AdOrientation

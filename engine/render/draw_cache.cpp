/*
 * Holds the process-wide switch as a plain bool, with no locking.
 */
#include "engine/render/draw_cache.h"

namespace engine {

namespace {
bool g_enabled = true;
}  // namespace

bool is_draw_cache_enabled() {
  return g_enabled;
}

void set_draw_cache_enabled(bool on) {
  g_enabled = on;
}

}  // namespace engine

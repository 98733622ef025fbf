#include "engine/scene2d/canvas_dirty.h"

namespace engine {

namespace {
// Main thread only, like the nodes that bump it.
uint64_t g_generation = 1;
uint64_t g_reset_generation = 1;
}  // namespace

void mark_canvas_dirty_all() {
  ++g_generation;
  ++g_reset_generation;
}

uint64_t get_canvas_reset_generation() {
  return g_reset_generation;
}

void mark_canvas_dirty() {
  ++g_generation;
}

uint64_t get_canvas_generation() {
  return g_generation;
}

}  // namespace engine

#pragma once
// A change counter of everything that shows on screen. Setters of drawn properties, redraw
// requests, the tree's structure and the viewport bump it; the drawing pass redraws only when it
// moved since the last frame it drew, so an idle screen costs almost nothing.
#include <cstdint>

namespace engine {

void mark_canvas_dirty();
uint64_t get_canvas_generation();
// A change no item records (the theme, the window, a lost render target): besides a redraw,
// every picture the drawer keeps is drawn again.
void mark_canvas_dirty_all();
uint64_t get_canvas_reset_generation();

}  // namespace engine

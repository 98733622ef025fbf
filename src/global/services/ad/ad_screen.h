#pragma once
// The window's size in pixels, as the splash ad wants it.
#include "engine/core/math.h"

namespace engine {
class SceneTree;
}

namespace app {

// The drawable size of the tree's window (the window size where they are the same); the design
// size when the tree has no viewport (a bare test tree).
engine::Vector2i ad_window_pixel_size(const engine::SceneTree* tree);

}  // namespace app

#pragma once
// A screen that shows the controls working together on the default theme: labels in the three
// locales (Chinese wrapped in narrow boxes), buttons, a toggle group, a check box, a slider, a
// line edit, an option button that switches the locale, a progress bar, and a scroll container
// with a grid of rounded panels. A tap on the background fires a particle burst.
#include <memory>

#include "engine/ui/control.h"

namespace engine {

// The screen's root: a full-rect control to add to a tree.
std::unique_ptr<Control> make_demo_screen();

}  // namespace engine

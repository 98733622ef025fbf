#pragma once
// The big held buttons of the arcade pages, in the bottom corners of the screen.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"

namespace app {

class Palette;

namespace play_buttons {

// A button in the bottom left (or right) corner of `parent`, which spans the screen.
engine::Button* add_corner(engine::Control* parent, const char* name, const char* text, bool right);
void apply_palette(engine::Button* button, const engine::Ref<Palette>& palette);

}  // namespace play_buttons
}  // namespace app

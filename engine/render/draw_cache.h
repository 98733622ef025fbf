#pragma once
// One switch for every picture the drawing code keeps instead of drawing again (static layers,
// composited icons, style boxes). On by default; tests turn it off to compare the pictures
// drawn with and without the caches (the drawer redraws everything when it flips).
namespace engine {

bool is_draw_cache_enabled();
void set_draw_cache_enabled(bool on);

}  // namespace engine

#pragma once
// Horse's pictures, drawn as SVG text in white for the palette to tint: the run cycle, the
// ground tile (its two ends meet at the same height, so it lines up mirrored or not) and the two
// indicators over the buttons.
#include <string>

namespace app::horse_art {

inline constexpr int FRAME_COUNT = 8;
inline constexpr int FRAME_WIDTH = 240;
inline constexpr int FRAME_HEIGHT = 180;
inline constexpr int TILE_HEIGHT = 48;

// Frame `index` (0 to FRAME_COUNT - 1) of the gallop.
std::string run_frame_svg(int index);
std::string ground_tile_svg();
// The next target: a filled dot; the one after: a ring.
std::string next_indicator_svg();
std::string next_next_indicator_svg();

}  // namespace app::horse_art

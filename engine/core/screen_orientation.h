#pragma once
// The screen's orientation, shared by the platform facade and the viewport.
namespace engine {

enum class ScreenOrientation { kPortrait, kLandscape };

}  // namespace engine

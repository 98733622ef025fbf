#pragma once
// The app's name, in one place: the window title, the command-line help and the per-user folder
// (SDL's preference path, ~/.local/share/zelq/zelq_games on Linux) all take it from here.
namespace app {

inline constexpr const char* APP_NAME = "Zelq";
// The binary and the preference path's organisation folder.
inline constexpr const char* APP_ID = "zelq";
// The preference path's app folder, below the organisation (kept: users' data is there).
inline constexpr const char* APP_FOLDER = "zelq_games";

}  // namespace app

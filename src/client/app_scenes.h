#pragma once
// The app's scenes and its first page (project settings).
namespace app {

// The page the app opens on.
inline constexpr const char* FIRST_PAGE = "/login";

}  // namespace app

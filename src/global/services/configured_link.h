#pragma once
// Opens a link that the app configuration names (never one from elsewhere), and only when it is
// http or https.
#include <string_view>

namespace app {

// False (logged with the configuration key, not the link) when the value is not an http(s) link.
bool open_configured_link(std::string_view config_key);

}  // namespace app

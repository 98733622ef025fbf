#pragma once
// The running version of the app: the build's version number (APP_VERSION when the build defines
// it), parsed with the version parser. The update check and the login page compare the store's
// version with it; tests may pin another one.
#include <string>

#include "engine/util/version.h"

namespace app {

// The version text of this build ("1.0.0" when the build names none).
const std::string& app_version_text();
engine::Version app_running_version();

// Tests: pretend to run another version; "" restores the build's.
void set_app_version_for_tests(const std::string& text);

}  // namespace app

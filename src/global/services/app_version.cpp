/*
 * Supplies the version as text and as a parsed number, with a pinned text taking precedence over
 * the build's.
 */
#include "global/services/app_version.h"

#include "engine/core/log.h"

namespace app {

namespace {

#ifdef APP_VERSION
constexpr const char* kBuildVersion = APP_VERSION;
#else
constexpr const char* kBuildVersion = "1.0.0";
#endif

std::string& override_text() {
  // Created on first use, so it is ready whenever another file asks during start-up.
  static std::string text;
  return text;
}

}  // namespace

const std::string& app_version_text() {
  static const std::string build = kBuildVersion;
  const std::string& pinned = override_text();
  return pinned.empty() ? build : pinned;
}

engine::Version app_running_version() {
  auto v = engine::Version::try_parse(app_version_text());
  if (!v) {
    engine::log_error("The app's version %s is not a version number", app_version_text());
    // Unparsable text gives a default-constructed Version, not an error to the caller.
    return {};
  }
  return *v;
}

void set_app_version_for_tests(const std::string& text) {
  override_text() = text;
}

}  // namespace app

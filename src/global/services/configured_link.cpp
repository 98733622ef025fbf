/*
 * Reads a link by its configuration key and hands it to the system only after the URL check
 * passes; the result is then open_url()'s own, so true needs both steps to succeed.
 */
#include "global/services/configured_link.h"

#include <string>

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/http_client.h"
#include "engine/os/os.h"

namespace app {

bool open_configured_link(std::string_view config_key) {
  const std::string url = engine::AppConfig::get_string(config_key);
  if (engine::validate_http_url(url) != engine::HttpStartError::kOk) {
    engine::log_error("The app configuration's %s is not an http or https link",
                      std::string(config_key));
    return false;
  }
  return engine::os().open_url(url);
}

}  // namespace app

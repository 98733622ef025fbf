/*
 * Turns the plugin's account text into a user in two steps: the text is parsed and must be an
 * object, then its fields are checked and copied. A failed step gives no user rather than a
 * half-filled one.
 */
#include "global/services/channel/tap_user.h"

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace app {

std::optional<TapUser> TapUser::from_json(std::string_view text) {
  // Not logged, as a cancelled login also reports an empty text.
  if (text.empty()) return std::nullopt;
  std::string error;
  auto value = engine::parse_json(text, &error);
  if (!value || !value->is_dictionary()) {
    // The text itself is account data: only say that it was unreadable.
    engine::log_error("Failed to read the TapTap account: %s",
                      value ? "not a JSON object" : "not valid JSON");
    return std::nullopt;
  }
  return from_dict(value->as_dictionary());
}

std::optional<TapUser> TapUser::from_dict(const engine::Dictionary& dict) {
  static constexpr const char* kKeys[] = {"name", "avatar", "openid", "unionid"};
  // The keys are all checked before a value is copied. A present but empty text passes.
  for (const char* key : kKeys) {
    const engine::Variant* v = dict.find(key);
    if (!v || !v->is_string()) {
      engine::log_error("Failed to read the TapTap account: no text \"%s\"", key);
      return std::nullopt;
    }
  }
  TapUser user;
  user.name = dict.get("name").as_string();
  user.avatar = dict.get("avatar").as_string();
  user.openid = dict.get("openid").as_string();
  user.unionid = dict.get("unionid").as_string();
  return user;
}

}  // namespace app

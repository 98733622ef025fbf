#pragma once
// A TapTap account as the plugin describes it. Every field is account data: it is never printed
// or logged.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace app {

struct TapUser {
  std::string name;     // display name
  std::string avatar;   // link of the avatar picture (JPEG)
  std::string openid;   // identifier within this app; key of the age-range cache
  std::string unionid;  // identifier across the publisher's apps; given to the compliance check

  // The account text: a JSON object holding "name", "avatar", "openid" and "unionid" as texts.
  // Empty or malformed text, or a missing or non-text field, gives no user.
  static std::optional<TapUser> from_json(std::string_view text);
  static std::optional<TapUser> from_dict(const engine::Dictionary& dict);

  bool operator==(const TapUser&) const = default;
};

}  // namespace app

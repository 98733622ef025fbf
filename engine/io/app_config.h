#pragma once
// The app configuration: a JSON file shipped in data/ (res://app_config.json), read before any
// service starts. It names the distribution channels and holds the per-build identifiers and
// secrets (application.key, ad and SDK identifiers), which are never logged.
//
//   channels                 [{ "name": build flag, "proxy": class, "adn": class or null }, ...]
//   application              key, default_locale, interstitial_ad_interval (seconds)
//   gromore.android          app_id, app_name, splash_id, banner_id, banner_width, banner_height,
//                            interstitial_video_id, reward_video_id
//   leyuan_233               app_key, reward_video_id, review_url, forum_url
//   taptap_cn                client_id, client_token, store_page_url, store_share_url,
//                            store_hashtag_id
//   qq                       group_link
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/io/error.h"

namespace engine {

struct ChannelEntry {
  std::string name;   // a build flag
  std::string proxy;  // proxy class
  std::string adn;    // ad-network proxy class, "" for none
};

class AppConfig {
 public:
  static constexpr const char* kPath = "res://app_config.json";

  // Reads and checks the file. A missing or broken file, or a member of the wrong kind, is logged
  // and leaves the defaults in its place (no channels, empty identifiers).
  static Error load(const std::string& path = kPath);
  // Loads the default file the first time it is asked for.
  static const Dictionary& data();
  static bool is_loaded();
  // Replaces the configuration (tests); the value is checked like a loaded file.
  static void set_data(const Dictionary& data);

  // A value by dotted path ("application.key", "gromore.android.app_id"); a member whose own
  // name holds the dot ("gromore.android") is found as well.
  static Variant get(std::string_view dotted, const Variant& fallback = {});
  static std::string get_string(std::string_view dotted, const std::string& fallback = "");
  static int64_t get_int(std::string_view dotted, int64_t fallback = 0);
  static double get_float(std::string_view dotted, double fallback = 0.0);

  static const std::vector<ChannelEntry>& channels();
  static std::string application_key() { return get_string("application.key"); }
  static std::string default_locale() { return get_string("application.default_locale", "en"); }
  static double interstitial_ad_interval() {
    return get_float("application.interstitial_ad_interval", 0.0);
  }
};

}  // namespace engine

#pragma once
// A channel under test: the app configuration, the build flags, scriptable plugins and a fresh
// user folder, with a headless tree to run the services in. Plugins answer on later frames, and
// HTTP answers come from a local server's thread, so waits step the tree in real time.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/fake_plugin.h"
#include "engine/os/os.h"
#include "engine/render/image.h"
#include "engine/testing/headless_tree.h"
#include "global/services/app_version.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "support/temp_user_dir.h"

namespace app::testing {

using engine::FakePlugin;

inline constexpr const char* kClientId = "client-id-5f3a";
inline constexpr const char* kClientToken = "client-token-9c1e";
inline constexpr const char* kAppKey = "app-key-2b7d";

// Channel entries as the committed configuration lists them, with test links and identifiers.
inline std::string config_json(const std::string& store_page_url = "https://store.invalid/app",
                               const std::string& channels = "") {
  const std::string list = channels.empty() ? R"([
      {"name": "leyuan_233", "proxy": "Leyuan233Proxy", "adn": "Leyuan233AdnProxy"},
      {"name": "taptap_cn", "proxy": "TapTapCnProxy", "adn": "GromoreAdnProxy"},
      {"name": "taptap_io", "proxy": "TapTapIoProxy", "adn": null}])"
                                            : channels;
  return R"({"channels": )" + list + R"(,
    "application": {"key": ")" +
         std::string(kAppKey) +
         R"(", "default_locale": "zh_CN", "interstitial_ad_interval": 180},
    "leyuan_233": {"app_key": "", "reward_video_id": 0,
                   "review_url": "https://233.invalid/review", "forum_url": "https://233.invalid/forum"},
    "taptap_cn": {"client_id": ")" +
         std::string(kClientId) + R"(", "client_token": ")" + std::string(kClientToken) + R"(",
                  "store_page_url": ")" +
         store_page_url + R"(",
                  "store_share_url": "https://share.invalid/fail", "store_hashtag_id": "tag-7"},
    "qq": {"group_link": ""}})";
}

class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    set_config(config_json());
    set_app_version_for_tests("1.2.0");
    Leyuan233Proxy::set_guide_acknowledged_reader({});
  }
  void TearDown() override {
    // The services go first, then the plugins they point at.
    for (int i = ht.root()->get_child_count(); i-- > 0;)
      ht.root()->remove_child(ht.root()->get_child(i));
    engine::os().reset_for_tests();
    set_app_version_for_tests("");
    Leyuan233Proxy::set_guide_acknowledged_reader({});
  }

  static void set_config(const std::string& json) {
    std::string error;
    engine::Dictionary data = engine::parse_json_object(json, &error);
    ASSERT_TRUE(error.empty()) << error;
    engine::AppConfig::set_data(data);
  }
  // A build with the channel's flag ("" for none) and the debug or release flag.
  static void use_flags(const std::string& channel, bool release = false) {
    engine::BuildFlags flags;
    flags.release = release;
    flags.channel = channel;
    engine::os().set_build_flags(flags);
  }
  static FakePlugin* add_plugin(const std::string& name) {
    return engine::os().plugins().add(std::make_unique<FakePlugin>(name));
  }

  template <typename T>
  T* add_service() {
    auto node = std::make_unique<T>();
    node->set_process_mode(engine::ProcessMode::kAlways);
    return ht.root()->add_child(std::move(node));
  }
  ChannelProvider* start_channel(const std::string& flag, bool release = false) {
    use_flags(flag, release);
    return add_service<ChannelProvider>();
  }

  // Steps the tree until `done` holds, sleeping a little per frame so that a server thread can
  // answer; false after `seconds` of real time.
  bool run_until(const std::function<bool()>& done, double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      ht.advance_frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
};

// An account text as the plugin sends it.
inline std::string account_json(const std::string& name, const std::string& openid) {
  return R"({"name": ")" + name + R"(", "avatar": "https://avatar.invalid/)" + openid +
         R"(.jpg", "openid": ")" + openid + R"(", "unionid": "union-)" + openid + R"("})";
}

// A picture of a given size whose PNG bytes decode back to that size.
inline engine::Image picture(int w, int h) {
  return engine::Image(w, h, engine::Color(0.2f, 0.6f, 0.9f, 1.0f));
}

// A small JPEG file's bytes (6 x 4), written through a file in `folder`.
inline std::string jpeg_bytes(const std::string& folder) {
  engine::Image image(6, 4, engine::Color(0.9f, 0.3f, 0.1f, 1.0f));
  SDL_Surface* surface = image.to_surface_view();
  const std::string path = folder + "/avatar.jpg";
  EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace app::testing

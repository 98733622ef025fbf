#pragma once
// The whole app headless on a chosen channel: the channel's configuration (with a store page
// link), its build flag and a scriptable TapTap plugin, set before the services start. Store
// pages come from a local server's thread, so waits step frames in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/config_file.h"
#include "engine/os/fake_plugin.h"
#include "global/gui/loading_overlay.h"
#include "global/services/channel/channel_test_fixture.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/login/login_manager.h"
#include "support/headless_app.h"
#include "support/temp_user_dir.h"

namespace app::testing {

inline constexpr const char* kUserName = "Ann Lee";
inline constexpr const char* kOpenid = "open-77";

class ChannelAppTest : public ::testing::Test {
 protected:
  struct Start {
    // "" for the debug channel.
    std::string flag;
    // TapTap's store page link.
    std::string store_page = "";
    // TapTap: the device has the account logged in.
    bool current_account = false;
    // TapTap: the account's age range in users.cfg, -1 for none.
    int64_t cached_age = -1;
    // More TapTap answers.
    std::function<void(engine::FakePlugin&)> script = nullptr;
    // Frames are drawn (screenshots).
    bool draw = false;
    // TapTap: the account's avatar link ("" for one that fails at once).
    std::string avatar = "";
  };

  void TearDown() override {
    app.reset();
    engine::os().reset_for_tests();
    set_app_version_for_tests("");
    Leyuan233Proxy::set_guide_acknowledged_reader({});
  }

  void start(Start s) {
    testsupport::HeadlessAppOptions o;
    o.draw = s.draw;
    o.before_services = [this, s] {
      set_app_version_for_tests("1.0.0");
      std::string error;
      engine::AppConfig::set_data(engine::parse_json_object(config_json(s.store_page), &error));
      engine::BuildFlags flags;
      flags.channel = s.flag;
      engine::os().set_build_flags(flags);
      if (s.flag == "taptap_cn") {
        tap = engine::os().plugins().add(std::make_unique<engine::FakePlugin>("zelq-taptap-cn"));
        tap->on("init");
        avatar = s.avatar;
        set_current_account(s.current_account);
        tap->on("updateGame");
        if (s.script) s.script(*tap);
      }
      if (s.cached_age >= 0) {
        engine::ConfigFile users;
        users.set_value(kOpenid, LoginManager::AGE_RANGE_KEY, s.cached_age);
        users.save(LoginManager::USERS_PATH);
      }
    };
    app = std::make_unique<testsupport::HeadlessApp>(o);
    ASSERT_TRUE(app->ok());
  }
  void set_current_account(bool on) {
    std::string text = account_json(kUserName, kOpenid);
    // The avatar link: the test's, or none that could be fetched.
    const std::string shipped = "https://avatar.invalid/" + std::string(kOpenid) + ".jpg";
    text.replace(text.find(shipped), shipped.size(), avatar);
    tap->on("getCurrentTapAccount", on ? engine::Variant(text) : engine::Variant());
  }

  // Steps frames (sleeping a little each, for a server thread) until `done`; false after
  // `seconds` of real time.
  bool run_until(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool cover_shown() {
    LoadingOverlay* c = LoadingOverlay::instance();
    return c && c->is_visible();
  }
  bool toasted(const std::string& text) { return app->toasted(text); }

  testsupport::TempUserDir dir;
  std::unique_ptr<testsupport::HeadlessApp> app;
  engine::FakePlugin* tap = nullptr;
  std::string avatar;
};

}  // namespace app::testing

#pragma once
// Ads under test: an Android device (unless a test says otherwise) with scriptable ad plugins,
// the app configuration with recognisable identifiers, a fresh user folder and a headless tree.
// Plugins report on later frames: a report scripted at frame k arrives during the k-th step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/io/app_config.h"
#include "engine/os/fake_plugin.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "support/temp_user_dir.h"

namespace app::testing {

using engine::Array;
using engine::FakePlugin;

// Identifiers that must never show up in the log.
inline const std::vector<std::string>& secret_ids() {
  static const std::vector<std::string> ids = {
      "gm-app-7f1c",    "gm-splash-31aa", "gm-banner-52bd", "gm-inter-93ce",
      "gm-reward-14df", "ly-key-6e0a",    "gm-name-Zelq",
  };
  return ids;
}
inline constexpr int64_t kLeyuanUnit = 918273;

inline std::string ad_config_json(const std::string& channels, int interval = 180) {
  return R"({"channels": )" + channels + R"(,
    "application": {"key": "", "default_locale": "en", "interstitial_ad_interval": )" +
         std::to_string(interval) + R"(},
    "gromore": {"android": {"app_id": "gm-app-7f1c", "app_name": "gm-name-Zelq",
        "splash_id": "gm-splash-31aa", "banner_id": "gm-banner-52bd",
        "banner_width": 600, "banner_height": 90,
        "interstitial_video_id": "gm-inter-93ce", "reward_video_id": "gm-reward-14df"}},
    "leyuan_233": {"app_key": "ly-key-6e0a", "reward_video_id": )" +
         std::to_string(kLeyuanUnit) + R"(, "review_url": "", "forum_url": ""}})";
}

// A report of the GroMore plugin: (code, message).
inline Array gm(int code, const std::string& message = "") {
  return Array{code, message};
}
// A report of the 233 Leyuan plugin: one JSON text.
inline Array ly(int code, const std::string& message = "m") {
  return Array{R"({"code": )" + std::to_string(code) + R"(, "message": ")" + message + R"("})"};
}
// Reports on one signal, one per frame from frame 1 on.
inline std::vector<FakePlugin::Emission> reports(const std::string& signal,
                                                 const std::vector<Array>& list) {
  std::vector<FakePlugin::Emission> out;
  for (size_t i = 0; i < list.size(); ++i) out.push_back({int(i) + 1, signal, list[i]});
  return out;
}

class AdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::os().reset_for_tests();
    engine::os().set_name("Android");
    set_config(ad_config_json("[]"));
  }
  void TearDown() override {
    // The services go first, then the plugins they point at.
    for (int i = ht.root()->get_child_count(); i-- > 0;)
      ht.root()->remove_child(ht.root()->get_child(i));
    engine::os().reset_for_tests();
  }

  static void set_config(const std::string& json) {
    std::string error;
    engine::Dictionary data = engine::parse_json_object(json, &error);
    ASSERT_TRUE(error.empty()) << error;
    engine::AppConfig::set_data(data);
  }
  static FakePlugin* add_plugin(const std::string& name) {
    return engine::os().plugins().add(std::make_unique<FakePlugin>(name));
  }
  template <typename T>
  T* add_node(std::unique_ptr<T> node) {
    node->set_process_mode(engine::ProcessMode::kAlways);
    return ht.root()->add_child(std::move(node));
  }

  // Steps until the task is done; the number of steps it took, or -1 when it is still waiting
  // after `max_frames`.
  template <typename T>
  int frames_until_done(engine::Task<T>& task, int max_frames = 20) {
    for (int frame = 0; frame <= max_frames; ++frame) {
      if (task.done()) return frame;
      ht.advance_frames(1);
    }
    return -1;
  }

  static void expect_no_secret_in(const engine::LogCapture& log) {
    for (const std::string& line : log.lines())
      for (const std::string& id : secret_ids())
        EXPECT_EQ(line.find(id), std::string::npos) << "logged an identifier: " << line;
  }

  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
};

}  // namespace app::testing

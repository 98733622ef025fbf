// Text that comes over the network or from a platform plugin. The first byte picks the reader,
// the rest is the text:
//   0  base64 (pictures handed to share plugins)
//   1  the store page, for the version it names (the update check)
//   2  the plugin's account JSON (TapUser::from_json)
//   3  reports of the 233 Leyuan ad plugin, one JSON text per line, answering a rewarded video
// Besides "no crash, no sanitizer report": base64 and versions read back what they write, account
// data never reaches the log, and a rewarded video is verified exactly when a readable REWARDED
// report comes before the report that ends it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/io/app_config.h"
#include "engine/os/base64.h"
#include "engine/os/fake_plugin.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "engine/util/version.h"
#include "fuzz/fuzz_support.h"
#include "global/services/ad/leyuan_233_adn_proxy.h"
#include "global/services/channel/tap_user.h"
#include "global/services/channel/taptap_proxy_base.h"

namespace {

using engine::Array;
using fuzz::check;

void fuzz_base64(std::string_view text) {
  if (auto bytes = engine::base64_decode(text)) {
    const std::string encoded = engine::base64_encode(*bytes);
    check(engine::base64_decode(encoded) == bytes);
  }
  const std::string encoded = engine::base64_encode(text);
  auto decoded = engine::base64_decode(encoded);
  check(decoded &&
        std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()) == text);
}

void fuzz_store_page(std::string_view page) {
  auto version = app::TapTapProxyBase::store_page_version(page);
  if (!version) return;
  check(version->is_valid());
  auto again = engine::Version::try_parse(version->to_string());
  check(again && *again == *version && again->to_string() == version->to_string());
}

void fuzz_account(std::string_view text) {
  engine::LogCapture log;
  auto user = app::TapUser::from_json(text);
  // Only these lines, never a field's text.
  static const std::vector<std::string> allowed = {
      "not valid JSON",     "not a JSON object",  "no text \"name\"",
      "no text \"avatar\"", "no text \"openid\"", "no text \"unionid\"",
  };
  for (const std::string& line : log.lines()) {
    bool known = false;
    for (const std::string& reason : allowed)
      known = known || line.ends_with("Failed to read the TapTap account: " + reason);
    check(known);
  }
  if (!user) return;
  check(log.lines().empty());
  engine::Dictionary back{{"name", user->name},
                          {"avatar", user->avatar},
                          {"openid", user->openid},
                          {"unionid", user->unionid}};
  check(app::TapUser::from_json(engine::to_json_text(back)) == user);
}

struct Ads {
  engine::testing::HeadlessTree ht;
  engine::FakePlugin* plugin = nullptr;
  app::Leyuan233AdnProxy* proxy = nullptr;
};

Ads& ads() {
  static Ads* a = [] {
    auto* made = new Ads;  // lives for the run: the proxy's tasks point into it
    engine::os().reset_for_tests();
    engine::os().set_name("Android");
    engine::AppConfig::set_data(
        engine::parse_json_object(R"({"leyuan_233": {"app_key": "k", "reward_video_id": 7}})"));
    made->plugin = engine::os().plugins().add(
        std::make_unique<engine::FakePlugin>(app::Leyuan233AdnProxy::PLUGIN_NAME));
    auto proxy = std::make_unique<app::Leyuan233AdnProxy>();
    proxy->set_process_mode(engine::ProcessMode::kAlways);
    made->proxy = made->ht.root()->add_child(std::move(proxy));
    made->proxy->init();
    return made;
  }();
  return *a;
}

void fuzz_ad_reports(std::string_view text) {
  using L = app::Leyuan233AdnProxy;
  std::vector<std::string> lines;
  for (size_t pos = 0; pos <= text.size() && lines.size() < 8;) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    lines.emplace_back(text.substr(pos, nl - pos));
    pos = nl + 1;
  }
  // What the verdict must be: the readable codes up to the first that ends the show.
  bool verified = false;
  for (const std::string& line : lines) {
    std::string error;
    const engine::Dictionary report = engine::parse_json_object(line, &error);
    const engine::Variant* code = error.empty() ? report.find("code") : nullptr;
    if (!code || !code->is_number()) continue;
    const int64_t c = code->as_int();
    if (c == L::REWARDED) verified = true;
    if (c == L::CLOSED || c == L::FAILED) break;
  }
  std::vector<engine::FakePlugin::Emission> emissions;
  for (size_t i = 0; i < lines.size(); ++i)
    emissions.push_back({int(i) + 1, L::REWARD_VIDEO_CALLBACK, Array{lines[i]}});
  // A closing report after them, so a show the text leaves open still ends.
  emissions.push_back({int(lines.size()) + 1, L::REWARD_VIDEO_CALLBACK, Array{R"({"code": 203})"}});
  Ads& a = ads();
  a.plugin->on("showVideoAd", {}, emissions);
  engine::Task<bool> show = a.proxy->show_video_ad_async();
  for (int frame = 0; frame < int(emissions.size()) + 2 && !show.done(); ++frame)
    a.ht.advance_frames(1);
  check(show.done());
  check(show.result() == verified);
  // Reports still scheduled would reach the next show.
  a.ht.advance_frames(int(emissions.size()) + 2);
  a.plugin->clear_calls();  // the fake keeps every call
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::set_log_to_stderr(false);
  fuzz::scratch_user_dir();
  ads();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pages are capped at 2 MB by the download; a smaller cap keeps the search quick.
  if (size > 65536) return -1;
  fuzz::run_picked(data, size, {fuzz_base64, fuzz_store_page, fuzz_account, fuzz_ad_reports});
  return 0;
}

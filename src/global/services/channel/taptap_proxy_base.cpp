/*
 * Wraps a platform plugin: an operation with a delayed answer calls a plugin method, suspends on a
 * signal and reads the answer from the signal's arguments, while the others are direct calls.
 * Plugin calls go through plugin(), a weak pointer that is filled on the first entry into the tree
 * and is null when the plugin is missing or gone. The update check needs no plugin: it fetches the
 * configured store page and searches its text for a version.
 */
#include "global/services/channel/taptap_proxy_base.h"

#include "engine/core/log.h"
#include "engine/io/app_config.h"
#include "engine/os/http_request.h"
#include "engine/os/os.h"
#include "engine/os/regex.h"
#include "global/services/app_version.h"
#include "global/services/http_fetch.h"

namespace app {

using engine::Array;
using engine::Variant;

namespace {

// A span with the words for "current version", then a span with the version number. Each tag is
// matched up to its own '>': a ".*" there makes a long page without the words take minutes.
constexpr const char* kStoreVersionPattern =
    "<span[^>]*>当前版本</span><span[^>]*>(?<version>\\d+(\\.\\d+)+)</span>";

// Compiled on the first search and kept for later ones. A version span holding 1.20.3 gives that
// text; one holding just 7 does not match, as the pattern needs at least one dot followed by
// digits.
const engine::Regex& store_version_regex() {
  static const engine::Regex regex = engine::Regex::create(kStoreVersionPattern);
  return regex;
}

}  // namespace

TapTapProxyBase::TapTapProxyBase(const char* class_name, const char* plugin_name)
    : Node(class_name), _plugin_name(plugin_name) {}

void TapTapProxyBase::_enter_tree() {
  // Set before the lookup, so entering the tree again neither repeats init nor searches again for
  // a plugin that was not found.
  if (_started) return;
  _started = true;
  engine::Plugin* found = engine::os().get_plugin(_plugin_name);
  if (!found) {
    engine::log_error("Failed to load plugin %s on %s", _plugin_name, engine::os().get_name());
    return;
  }
  _plugin = found;
  found->call("init", engine::AppConfig::get_string("taptap_cn.client_id"),
              engine::AppConfig::get_string("taptap_cn.client_token"), debug_mode);
}

engine::Task<std::optional<TapUser>> TapTapProxyBase::login_async() {
  engine::Plugin* p = plugin();
  if (!p) co_return std::nullopt;
  p->call("login");
  Array report = co_await p->signal("login_completed");
  const Variant text = report.get(0, Variant());
  // A signal without arguments ends here and is logged, whereas an empty text goes on to
  // from_json(), which quietly gives no user.
  if (!text.is_string()) {
    engine::log_error("TapTap plugin %s sent a login report without an account text", _plugin_name);
    co_return std::nullopt;
  }
  co_return TapUser::from_json(text.as_string_ref());
}

std::optional<TapUser> TapTapProxyBase::get_current_tap_account() {
  engine::Plugin* p = plugin();
  if (!p) return std::nullopt;
  Variant text = p->call("getCurrentTapAccount");
  if (!text.is_string()) return std::nullopt;  // null: no account on the device
  return TapUser::from_json(text.as_string_ref());
}

engine::Task<> TapTapProxyBase::logout_async() {
  engine::Plugin* p = plugin();
  if (!p) co_return;
  // The exit is reported through the same signal as a compliance check, and logout() is held back
  // until that report.
  p->call("exitCompliance");
  co_await p->signal("compliance_completed");
  // The plugin may have gone while we waited for its report.
  if (engine::Plugin* still = plugin()) still->call("logout");
}

// Takes the user by value, so the coroutine owns its copy however long it waits. The code stays
// NONE when the plugin is missing or its report holds no number.
engine::Task<TapComplianceResult> TapTapProxyBase::check_compliance_async(TapUser user) {
  TapComplianceResult out;
  engine::Plugin* p = plugin();
  if (!p) co_return out;
  p->call("startCompliance", user.unionid);
  Array report = co_await p->signal("compliance_completed");
  const Variant code = report.get(0, Variant());
  if (!code.is_number()) {
    engine::log_error("TapTap plugin %s sent a compliance report without a code", _plugin_name);
    co_return out;
  }
  out.code = code.as_int(TapComplianceResult::NONE);
  out.extra = report.get(1, Variant()).as_dictionary();
  co_return out;
}

int64_t TapTapProxyBase::get_age_range() {
  engine::Plugin* p = plugin();
  if (!p) return -1;
  Variant range = p->call("getAgeRange");
  if (!range.is_number()) {
    engine::log_error("TapTap plugin %s gave no age range", _plugin_name);
    return -1;
  }
  return range.as_int(-1);
}

Variant TapTapProxyBase::get_remaining_time() {
  engine::Plugin* p = plugin();
  return p ? p->call("getRemainingTime") : Variant();
}

// Each failure falls back to the running version, so a caller that compares the two sees no update
// instead of an error.
engine::Task<engine::Version> TapTapProxyBase::check_update_async() {
  const engine::Version running = app_running_version();
  const std::string url = engine::AppConfig::get_string("taptap_cn.store_page_url");
  if (engine::validate_http_url(url) != engine::HttpStartError::kOk) {
    engine::log_error(
        "Failed to check for updates: the store page link is not an http or https "
        "link");
    co_return running;
  }
  // Checked before the child is made, since http_fetch_async() refuses a request node outside the
  // tree.
  if (!is_inside_tree()) co_return running;

  // Each check gets its own node, so simultaneous checks do not queue behind one another.
  auto* request = add_new_child<engine::HttpRequest>();
  request->timeout = store_page_timeout;
  request->body_size_limit = store_page_size_limit;
  HttpFetchResult got = co_await http_fetch_async(*request, url);
  request->queue_free();
  if (!got.ok()) co_return running;

  // A view of the bytes in got, without a copy, so got must live until the search is done.
  const std::string_view page(reinterpret_cast<const char*>(got.body.data()), got.body.size());
  co_return store_page_version(page).value_or(running);
}

std::optional<engine::Version> TapTapProxyBase::store_page_version(std::string_view page) {
  auto match = store_version_regex().search(page);
  if (!match) return std::nullopt;
  const std::string text = match->get_string("version");
  auto found = engine::Version::try_parse(text);
  if (!found) engine::log_error("The store page names an unreadable version %s", text);
  return found;
}

void TapTapProxyBase::update() {
  if (engine::Plugin* p = plugin()) p->call("updateGame");
}

void TapTapProxyBase::share(const TapShareOptions& options) {
  engine::Plugin* p = plugin();
  if (!p) return;
  p->call("share", options.title, options.content, options.hashtag, options.group, options.fail_url,
          options.images_json());
}

void TapTapProxyBase::open_review() {
  if (engine::Plugin* p = plugin()) p->call("openReview");
}

void TapTapProxyBase::log_event(const std::string& event_name, const std::string& properties) {
  event_logged.emit(event_name, properties);
}

}  // namespace app

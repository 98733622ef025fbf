#pragma once
// The operations shared by the two TapTap proxies, each over its own plugin. Services never test
// for this class: they recognise TapTapCnProxy only, so the international twin stays unused.
//
// Every operation ends at once with its failure result while the plugin is missing (no user, no
// account, code NONE, age range -1), instead of waiting for a report that never comes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/os/plugin.h"
#include "engine/util/version.h"
#include "global/services/channel/tap_compliance_result.h"
#include "global/services/channel/tap_share_options.h"
#include "global/services/channel/tap_user.h"

namespace app {

class TapTapProxyBase : public engine::Node {
 public:
  // Exported: the plugin's debug mode, passed to its init.
  bool debug_mode = false;
  // Store-page check: a request still running after this many seconds ends as failed.
  double store_page_timeout = 15.0;
  int64_t store_page_size_limit = 2 << 20;

  const std::string& get_plugin_name() const { return _plugin_name; }
  bool has_plugin() const { return _plugin.get() != nullptr; }

  // login(), then the report login_completed(text); no user when the text is empty (cancelled or
  // failed) or lacks a field.
  engine::Task<std::optional<TapUser>> login_async();
  // getCurrentTapAccount(): the account logged in on the device, if any.
  std::optional<TapUser> get_current_tap_account();
  // exitCompliance(), the report compliance_completed, then logout().
  engine::Task<> logout_async();
  // startCompliance(unionid), then the report compliance_completed(code, extra).
  engine::Task<TapComplianceResult> check_compliance_async(TapUser user);
  // getAgeRange(): 18 or more is an adult; -1 when the plugin gives no number.
  int64_t get_age_range();
  // getRemainingTime(), passed on as it comes.
  engine::Variant get_remaining_time();
  // The version named on the configured store page, or the running version when the page
  // cannot be fetched or names none.
  engine::Task<engine::Version> check_update_async();
  // The version a store page names; none when it names none or an unreadable one (logged).
  static std::optional<engine::Version> store_page_version(std::string_view page);
  // updateGame().
  void update();
  // share(title, content, hashtag, group, fail_url, images as one JSON text).
  void share(const TapShareOptions& options);
  // openReview().
  void open_review();
  // Records nothing and sends nothing; the signal lets a debugger or a test watch the events.
  void log_event(const std::string& event_name, const std::string& properties = {});
  engine::Signal<const std::string&, const std::string&> event_logged;

  // Looks the plugin up and initialises it with the configured client id and token.
  void _enter_tree() override;

 protected:
  TapTapProxyBase(const char* class_name, const char* plugin_name);

 private:
  engine::Plugin* plugin() const { return _plugin.get(); }

  std::string _plugin_name;
  engine::Weak<engine::Plugin> _plugin;
  bool _started = false;
};

}  // namespace app

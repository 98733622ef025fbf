#pragma once
// Decides whether the user may enter the app and performs the channel's login. Debug channel:
// everybody is in. 233 Leyuan: in once the first-run guide was acknowledged. Mainland TapTap: a
// TapTap account that passes the real-name and age compliance check; only adults skip the login
// page at later starts or play offline, decided by the age range cached in users.cfg for every
// account that ever passed the check. Any other channel: nobody is in.
//
// users.cfg has one section per openid with the key "age_range". Outside debug builds it is
// stored encrypted with the configuration's application key, so editing it cannot open the age
// gate; a file that cannot be read counts as no cached account. Account data (names, avatar
// links, openid, unionid) is never logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/task.h"
#include "engine/io/config_file.h"
#include "engine/os/http_request.h"
#include "engine/render/image.h"
#include "global/autoload.h"
#include "global/services/login/login_result.h"
#include "global/services/login/user.h"

namespace app {

class LoginManager : public engine::Node, public Autoload<LoginManager> {
 public:
  static constexpr const char* USERS_PATH = "user://users.cfg";
  static constexpr const char* AGE_RANGE_KEY = "age_range";
  static constexpr const char* UNKNOWN_USER_NAME = "unknown";

  // The login page shows these as they are.
  static constexpr const char* LEYUAN_233_LOGIN_FAILED = "233乐园登入失败";
  static constexpr const char* TAPTAP_LOGIN_FAILED = "TapTap登录失败";
  static constexpr const char* TAPTAP_RESTRICTED = "TapTap账号目前处于限制时段";
  static constexpr const char* TAPTAP_MINOR_OFFLINE = "TapTap实名用户未满18周岁，无法离线游玩";
  static constexpr const char* TAPTAP_COMPLIANCE_FAILED = "TapTap实名认证失败";
  static constexpr const char* UNKNOWN_LOGIN = "未知登录方式";

  // Avatar downloads: a request still running after this many seconds ends as failed, and a
  // larger body is refused before any decoding.
  double avatar_timeout = 15.0;
  int64_t avatar_size_limit = 4 << 20;
  // A picture wider or taller than this (read from its header) is refused undecoded; the
  // decoding runs on the worker pool and is given up after avatar_decode_timeout seconds.
  int avatar_max_side = 4096;
  double avatar_decode_timeout = 5.0;

  LoginManager();

  // True only on the mainland TapTap channel.
  bool has_account() const;
  bool can_logout() const;

  bool is_logged_in();
  engine::Task<LoginResult> login_async();
  // The current TapTap account's name; "unknown" elsewhere or without a current account.
  std::string get_user_name();
  // The current TapTap account's avatar (a JPEG picture); none elsewhere or on any failure.
  engine::Task<std::optional<engine::Image>> get_user_avatar_async();
  // TapTap: ends the compliance check, waits for the plugin to confirm, logs out. Elsewhere
  // nothing. The cache is kept.
  engine::Task<> logout_async();

  // The cache, by openid.
  const std::map<std::string, User>& get_users() const { return _users; }

  // Loads users.cfg (creating it empty when missing) the first time.
  void _enter_tree() override;

 private:
  engine::Task<std::optional<engine::Image>> _decode_avatar_async(std::vector<uint8_t> bytes);
  void _load_users();
  void _remember(const User& user);

  engine::HttpRequest* _http = nullptr;
  engine::ConfigFile _file;
  std::map<std::string, User> _users;
  bool _encrypted = false;
  bool _writable = true;
  std::string _password;
  bool _started = false;
};

}  // namespace app

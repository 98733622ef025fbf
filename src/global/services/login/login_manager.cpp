/*
 * Answers who may enter by looking at the type of the current channel proxy, and runs that
 * channel's login. For TapTap, login_async gets an account, has its compliance checked and caches
 * the age range through _remember; is_logged_in and the offline branch later read that cache.
 * _load_users fills the cache from disk on the first tree entry, so it has to run before either of
 * them can find an account. The avatar path is separate: download, checks on the raw bytes, then a
 * decode on the worker pool with a time limit.
 */
#include "global/services/login/login_manager.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/app_config.h"
#include "engine/io/error.h"
#include "engine/io/user_file.h"
#include "engine/os/os.h"
#include "engine/os/worker_pool.h"
#include "engine/render/image_header.h"
#include "global/services/channel/channel_provider.h"
#include "global/services/channel/debug_proxy.h"
#include "global/services/channel/leyuan_233/leyuan_233_proxy.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/http_fetch.h"

namespace app {

using engine::Error;

namespace {

// Looks at the first three bytes, the start of image marker FF D8 and the FF that opens the next
// marker. It is a cheap filter ahead of the header read and says nothing about the rest of the
// data.
bool is_jpeg(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

}  // namespace

LoginManager::LoginManager() : Node("LoginManager") {
  _http = add_new_child<engine::HttpRequest>();
}

void LoginManager::_enter_tree() {
  // Entering the tree again must not reload: that would drop accounts which are held in memory but
  // could not be written.
  if (_started) return;
  _started = true;
  _load_users();
}

// --- users.cfg ------------------------------------------------------------------------------

void LoginManager::_load_users() {
  _users.clear();
  _file.clear();
  // Debug builds read and write plain text, other builds an encrypted file, so the two kinds of
  // build do not share a format for the same path.
  _encrypted = !engine::os().is_debug_build();
  _password = _encrypted ? engine::AppConfig::application_key() : std::string();
  _writable = true;
  // Returning before the load also leaves an existing file untouched, and _writable keeps
  // _remember from replacing it later.
  if (_encrypted && _password.empty()) {
    // Never a key of our own: without the configured one the cache stays empty and unwritten.
    _writable = false;
    engine::log_error("Failed to load users data from %s: %s", USERS_PATH,
                      "no application key is configured");
    return;
  }

  const engine::UserFileState state = engine::load_user_config(
      _file, USERS_PATH, engine::format("Failed to load users data from %s", USERS_PATH),
      _password);
  // A first start is no error: the empty file is written at once. If that fails, _writable stays
  // true and the next login tries again.
  if (state == engine::UserFileState::kMissing) {
    Error saved =
        _encrypted ? _file.save_encrypted_pass(USERS_PATH, _password) : _file.save(USERS_PATH);
    if (saved != Error::kOk)
      engine::log_error("Failed to save users data to %s: %s", USERS_PATH,
                        engine::error_string(saved));
    return;
  }
  if (state != engine::UserFileState::kLoaded) {
    // Set aside before the next login writes the file, or left alone when it cannot be moved.
    _writable = engine::user_file_writable(state);
    return;
  }
  for (const std::string& openid : _file.get_sections()) {
    const engine::Variant* range = _file.find_value(openid, AGE_RANGE_KEY);
    if (!range || !range->is_int()) {
      // The section name is an openid: say only that an entry was dropped.
      engine::log_error("Failed to load users data from %s: %s", USERS_PATH,
                        "an account has no whole-number age range");
      // One bad entry does not cost the others. It stays in _file, so a later save writes it back
      // unless a login of the same account replaces the value.
      continue;
    }
    _users[openid] = User{openid, range->as_int()};
  }
}

void LoginManager::_remember(const User& user) {
  // Memory comes first, so the account counts for the rest of this run even when the file may not
  // be written or the save fails.
  _users[user.id] = user;
  if (!_writable) return;
  _file.set_value(user.id, AGE_RANGE_KEY, user.age_range);
  Error err =
      _encrypted ? _file.save_encrypted_pass(USERS_PATH, _password) : _file.save(USERS_PATH);
  if (err != Error::kOk)
    engine::log_error("Failed to save users data to %s: %s", USERS_PATH, engine::error_string(err));
}

// --- channel answers ------------------------------------------------------------------------

bool LoginManager::has_account() const {
  return ChannelProvider::current_proxy_as<TapTapCnProxy>() != nullptr;
}

bool LoginManager::can_logout() const {
  return ChannelProvider::current_proxy_as<TapTapCnProxy>() != nullptr;
}

// Answers from what is known now, without waiting. With TapTap, a cached age range of 18 is in,
// while 16, or an account missing from the cache, has to go through login_async.
bool LoginManager::is_logged_in() {
  engine::Node* proxy = ChannelProvider::current_proxy();
  if (dynamic_cast<DebugProxy*>(proxy)) return true;
  if (auto* tap = dynamic_cast<TapTapCnProxy*>(proxy)) {
    // The cached age range decides; the plugin is not asked again here.
    std::optional<TapUser> account = tap->get_current_tap_account();
    if (!account) return false;
    auto it = _users.find(account->openid);
    return it != _users.end() && it->second.is_mature();
  }
  if (auto* leyuan = dynamic_cast<Leyuan233Proxy*>(proxy)) return leyuan->is_logged_in();
  return false;
}

// Every outcome, failures included, comes back as a LoginResult whose message is fixed text. Debug
// and 233 Leyuan answer without suspending; TapTap may wait twice, first for an account and then
// for its compliance check.
engine::Task<LoginResult> LoginManager::login_async() {
  engine::Node* proxy = ChannelProvider::current_proxy();
  if (dynamic_cast<DebugProxy*>(proxy)) co_return LoginResult::ok();
  if (auto* leyuan = dynamic_cast<Leyuan233Proxy*>(proxy)) {
    co_return leyuan->login() ? LoginResult::ok() : LoginResult::failed(LEYUAN_233_LOGIN_FAILED);
  }
  auto* tap = dynamic_cast<TapTapCnProxy*>(proxy);
  if (!tap) co_return LoginResult::failed(UNKNOWN_LOGIN);

  // A proxy freed while we wait ends this coroutine with it, so `tap` holds after each wait.
  std::optional<TapUser> account = tap->get_current_tap_account();
  // An account that is already current skips the plugin's login but not the compliance check
  // below.
  if (!account) account = co_await tap->login_async();
  if (!account) co_return LoginResult::failed(TAPTAP_LOGIN_FAILED);

  TapComplianceResult compliance = co_await tap->check_compliance_async(*account);
  switch (compliance.code) {
    case TapComplianceResult::LOGIN_SUCCESS:
      // A minor gets in this time too, but is_logged_in stays false for it at later starts.
      _remember(User{account->openid, tap->get_age_range()});
      co_return LoginResult::ok();
    // The account is fine but may not play now. Nothing is cached or removed, so an earlier entry
    // for it stays as it was.
    case TapComplianceResult::PERIOD_RESTRICT:
    case TapComplianceResult::DURATION_LIMIT:
    case TapComplianceResult::AGE_LIMIT:
      co_return LoginResult::failed(TAPTAP_RESTRICTED);
    case TapComplianceResult::INVALID_CLIENT_OR_NETWORK_ERROR: {
      // Offline: only an account seen online decides, by its cached age range.
      auto it = _users.find(account->openid);
      // The cache is searched after the wait, so it reflects anything remembered meanwhile. A
      // cached 18 gets in, a cached 16 is told that minors cannot play offline, and an unknown
      // account gets the plain login failure.
      if (it == _users.end()) co_return LoginResult::failed(TAPTAP_LOGIN_FAILED);
      if (!it->second.is_mature()) co_return LoginResult::failed(TAPTAP_MINOR_OFFLINE);
      co_return LoginResult::ok();
    }
    default:
      co_return LoginResult::failed(TAPTAP_COMPLIANCE_FAILED);
  }
}

std::string LoginManager::get_user_name() {
  if (auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>()) {
    if (std::optional<TapUser> account = tap->get_current_tap_account()) return account->name;
  }
  return UNKNOWN_USER_NAME;
}

// Each stage rejects before the next, more costly one starts: request, status, leading bytes, size
// in the header, full decode. Every failure ends in nullopt, and those after an account was found
// are logged without the link.
engine::Task<std::optional<engine::Image>> LoginManager::get_user_avatar_async() {
  auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>();
  if (!tap) co_return std::nullopt;
  std::optional<TapUser> account = tap->get_current_tap_account();
  if (!account) co_return std::nullopt;

  // Set before each request because the limits are public fields that may have changed since the
  // last one.
  _http->timeout = avatar_timeout;
  _http->body_size_limit = avatar_size_limit;
  HttpFetchResult got = co_await http_fetch_async(*_http, account->avatar);
  if (!got.started) {
    engine::log_error("Failed to download user avatar: %s",
                      engine::http_start_error_string(got.start_error));
    co_return std::nullopt;
  }
  // Covers a failed request, a status outside 200 to 399 and an empty body alike; the log line
  // carries all three values to tell them apart.
  if (!got.ok()) {
    engine::log_error(
        "Failed to download user avatar: result - %d, response code - %d, buffer size - %d",
        static_cast<int>(got.result), got.status, static_cast<int>(got.body.size()));
    co_return std::nullopt;
  }
  if (!is_jpeg(got.body)) {
    engine::log_error("Failed to decode user avatar: %s", "not a JPEG picture");
    co_return std::nullopt;
  }
  const std::optional<engine::ImageHeader> header =
      engine::read_image_header(got.body.data(), got.body.size());
  if (!header || header->format != engine::ImageHeader::Format::kJpeg) {
    engine::log_error("Failed to decode user avatar: %s", "corrupt JPEG picture");
    co_return std::nullopt;
  }
  // A small file can unpack into a huge picture, so the body cap alone does not bound memory. A
  // side of 4096 passes and 4097 does not; 4096 x 4096 at 4 bytes a pixel is already 64 MiB.
  if (header->width > avatar_max_side || header->height > avatar_max_side) {
    engine::log_error("Failed to decode user avatar: %dx%d is larger than %dx%d", header->width,
                      header->height, avatar_max_side, avatar_max_side);
    co_return std::nullopt;
  }
  co_return co_await _decode_avatar_async(std::move(got.body));
}

// Races the worker's decode against a timer. Both callbacks check and set `settled`, so one of
// them emits `done` and the loser does nothing.
engine::Task<std::optional<engine::Image>> LoginManager::_decode_avatar_async(
    std::vector<uint8_t> bytes) {
  // Whichever comes first settles it: the decoded picture or the time limit.
  struct Decode {
    std::optional<engine::Image> image;
    bool settled = false;
    bool timed_out = false;
    engine::Signal<> done;
  };
  // Shared, because the losing callback can run after this coroutine has returned and still needs
  // the state.
  auto decode = std::make_shared<Decode>();
  engine::WorkerJob job = engine::WorkerPool::shared().run(
      [bytes = std::move(bytes)](const engine::CancelToken&) {
        return engine::Image::load_from_buffer(bytes.data(), bytes.size());
      },
      [decode](engine::Image image) {
        if (decode->settled) return;
        decode->settled = true;
        // An empty picture means the decode failed; `image` then stays unset and the check after
        // the wait reports it.
        if (!image.is_empty()) decode->image = std::move(image);
        decode->done.emit();
      });
  // Outside the tree there is no timer, and the wait lasts until the decode finishes.
  if (engine::SceneTree* tree = get_tree()) {
    tree->create_timer(avatar_decode_timeout)->timeout.connect([decode, job] {
      if (decode->settled) return;
      // Cancelling does not have to stop a decode that is already running: its result is dropped
      // by the `settled` check.
      job.cancel();
      decode->settled = decode->timed_out = true;
      decode->done.emit();
    });
  }
  co_await decode->done;
  if (decode->timed_out) {
    engine::log_error("Failed to decode user avatar: not done within %s s",
                      engine::format("%g", avatar_decode_timeout));
    co_return std::nullopt;
  }
  if (!decode->image) {
    engine::log_error("Failed to decode user avatar: %s", "corrupt JPEG picture");
    co_return std::nullopt;
  }
  co_return std::move(decode->image);
}

engine::Task<> LoginManager::logout_async() {
  if (auto* tap = ChannelProvider::current_proxy_as<TapTapCnProxy>()) co_await tap->logout_async();
}

}  // namespace app

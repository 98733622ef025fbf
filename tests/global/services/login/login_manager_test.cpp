// The login service on each channel: the TapTap outcome table row by row, the age-range cache in
// users.cfg (plain in debug builds, encrypted otherwise), logout, the user's name and avatar.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/config_file.h"
#include "engine/os/local_http_server.h"
#include "engine/os/worker_pool.h"
#include "global/services/channel/channel_test_fixture.h"
#include "global/services/channel/taptap_cn/taptap_cn_proxy.h"
#include "global/services/login/login_manager.h"

namespace app::testing {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Task;
using engine::Variant;
using engine::testing::LocalHttpServer;

constexpr const char* kName = "Ann Lee";
constexpr const char* kOpenid = "open-77";

// Binary mode keeps the bytes as they are on disk, which the encryption test needs when it
// searches the stored form and writes an altered copy back. A file that cannot be opened reads as
// an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `plugin` and `login` are plain pointers to objects the fixture does not own. The service belongs
// to the tree, so a test that calls `remove_child(login)` must assign `login` again before using
// it.
class LoginManagerTest : public ChannelTest {
 protected:
  // The mainland TapTap channel with its plugin: init answers, and the device has the account
  // `current` logged in ("" for none).
  void start_tap(const std::string& current = "", bool release = false) {
    // The order matters: the plugin and its scripted answers must be in place before the channel
    // starts and asks for them, and the channel must be up before the login service joins.
    // Clearing the recorded calls comes last, so a test that reads `call_names()` sees what
    // happened after the start and not the start's own calls.
    plugin = add_plugin("zelq-taptap-cn");
    plugin->on("init");
    set_current_account(current);
    start_channel("taptap_cn", release);
    login = add_service<LoginManager>();
    plugin->clear_calls();
  }
  void set_current_account(const std::string& text) {
    // A null Variant, not an empty text, is what the plugin answers when nobody is logged in on
    // the device.
    plugin->on("getCurrentTapAccount", text.empty() ? Variant() : Variant(text));
  }
  // Caches an account as an earlier start would have left it.
  void write_users(const std::string& openid, int64_t age_range, bool encrypted = false) {
    // The service reads users.cfg when it is added, so the file has to be written before
    // `start_tap`, or the service removed and added again afterwards. A failed save ends just this
    // helper; the calling test records the failure and goes on.
    engine::ConfigFile file;
    file.set_value(openid, "age_range", age_range);
    if (encrypted)
      ASSERT_EQ(file.save_encrypted_pass(LoginManager::USERS_PATH, kAppKey), engine::Error::kOk);
    else
      ASSERT_EQ(file.save(LoginManager::USERS_PATH), engine::Error::kOk);
  }
  LoginResult run_login() {
    // The first number in a scripted reply is the count of frames before its signal arrives. The
    // longest path in these tests is an interactive login (2 frames) followed by the compliance
    // check (2 frames), so 5 frames cover it. A task that is still open counts as a failure and
    // yields a default result, so its missing result is not read.
    Task<LoginResult> task = login->login_async();
    ht.advance_frames(5);
    EXPECT_TRUE(task.done());
    return task.done() ? task.result() : LoginResult{};
  }

  FakePlugin* plugin = nullptr;
  LoginManager* login = nullptr;
};

// Each row is a complete start of its own: the cache file is written, the plugin scripted, one
// login run, and then the message, the plugin calls, both forms of the cache and the log are
// checked.
TEST_F(LoginManagerTest, TapTapOutcomeTable) {
  const std::string account = account_json(kName, kOpenid);
  struct Row {
    const char* what;
    int64_t cached;  // -1: not cached
    bool current;    // the device already has the account
    // A null pointer leaves the interactive login unscripted, since the device already has an
    // account. The word "account" is replaced by the full account JSON below; other text is sent
    // as it stands, and the empty text is the cancelled login.
    const char* login_text;
    int64_t code;  // -1: no compliance check expected
    // The plugin offers this value in each row, but it is asked for only after code 500. In the
    // row "offline, cached minor" it is 18 while the cache holds 8, and the login must still fail:
    // the cached range decides there, not this one.
    int64_t age;
    bool success;
    const char* message;
    // A failed login leaves the cache as it found it. With 18 cached and code 1100 the entry stays
    // 18; with nothing cached the same kind of refusal adds nothing.
    int64_t cached_after;  // -1: not cached
  };
  // Codes 1030, 1050 and 1100 share one message. Code 1200 depends on the cache: nothing cached
  // fails as a plain login failure, 18 passes, and 8 fails with a message of its own. A code the
  // service does not know, such as 4242, is treated as a failed check.
  const Row rows[] = {
      {"success, adult", -1, true, nullptr, 500, 18, true, "", 18},
      {"success, minor", -1, false, "account", 500, 8, true, "", 8},
      {"success replaces the cached range", 8, true, nullptr, 500, 19, true, "", 19},
      {"login cancelled", -1, false, "", -1, 0, false, "TapTap登录失败", -1},
      {"period restricted", -1, true, nullptr, 1030, 18, false, "TapTap账号目前处于限制时段", -1},
      {"duration limit", -1, true, nullptr, 1050, 18, false, "TapTap账号目前处于限制时段", -1},
      {"age limit", 18, true, nullptr, 1100, 18, false, "TapTap账号目前处于限制时段", 18},
      {"offline, never seen", -1, true, nullptr, 1200, 18, false, "TapTap登录失败", -1},
      {"offline, cached adult", 18, true, nullptr, 1200, 18, true, "", 18},
      {"offline, cached minor", 8, true, nullptr, 1200, 18, false,
       "TapTap实名用户未满18周岁，无法离线游玩", 8},
      {"none", -1, true, nullptr, 0, 18, false, "TapTap实名认证失败", -1},
      {"exited", -1, true, nullptr, 1000, 18, false, "TapTap实名认证失败", -1},
      {"switch account", -1, true, nullptr, 1001, 18, false, "TapTap实名认证失败", -1},
      {"real name stop", -1, true, nullptr, 9002, 18, false, "TapTap实名认证失败", -1},
      {"unknown code", 18, true, nullptr, 4242, 18, false, "TapTap实名认证失败", 18},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Plugins' state and the file of the row before must be gone, or a cached range could leak
    // into a row that expects none.
    engine::os().reset_for_tests();
    std::filesystem::remove(dir.file("users.cfg"));
    if (r.cached >= 0) write_users(kOpenid, r.cached);
    start_tap(r.current ? account : "");
    if (r.login_text) {
      const std::string text = std::string(r.login_text) == "account" ? account : r.login_text;
      plugin->on("login", {}, {{2, "login_completed", Array{text}}});
    }
    plugin->on("startCompliance", {},
               {{2, "compliance_completed", Array{r.code, Dictionary{{"k", 1}}}}});
    plugin->on("getAgeRange", r.age);

    // Capturing begins after the start, so the search for account data further down covers the
    // lines logged by the login itself.
    engine::LogCapture log;
    LoginResult result = run_login();
    EXPECT_EQ(result.success, r.success);
    EXPECT_EQ(result.message, r.message);

    // The call sequence: the current account, the interactive login only without one, the check
    // with the unionid, the age range only after a passed check.
    std::vector<std::string> expected{"getCurrentTapAccount"};
    if (!r.current) expected.push_back("login");
    if (r.code >= 0) expected.push_back("startCompliance");
    if (r.code == 500) expected.push_back("getAgeRange");
    EXPECT_EQ(plugin->call_names(), expected);
    if (r.code >= 0) {
      // The check is given the unionid ("union-open-77"), while the cache is keyed by the openid
      // ("open-77"). Mixing the two up would make the later lookup miss.
      EXPECT_EQ(plugin->calls_of("startCompliance").at(0), Array{std::string("union-") + kOpenid});
    }

    // The cache in memory and in the file.
    auto it = login->get_users().find(kOpenid);
    if (r.cached_after < 0) {
      EXPECT_EQ(it, login->get_users().end());
    } else {
      // Fatal on purpose: the next line dereferences the iterator, which must not be the end.
      ASSERT_NE(it, login->get_users().end());
      EXPECT_EQ(it->second.age_range, r.cached_after);
      engine::ConfigFile file;
      ASSERT_EQ(file.load(LoginManager::USERS_PATH), engine::Error::kOk);
      EXPECT_EQ(file.get_value(kOpenid, "age_range").as_int(-1), r.cached_after);
    }
    // Account data never reaches the log.
    for (const std::string& line : log.lines()) {
      for (const char* secret : {kName, kOpenid, "avatar.invalid"})
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    // Service and provider both leave the tree, so the next row can start its own pair.
    ht.root()->remove_child(login);
    ht.root()->remove_child(ChannelProvider::instance());
  }
}

// A successful login and `is_logged_in()` are different questions. The first is the outcome of
// this one check; the second needs a cached adult range, so a cached 8 keeps it false even
// straight after a success.
TEST_F(LoginManagerTest, AMinorPassesNowButMeetsTheLoginPageAgainAtTheNextStart) {
  start_tap(account_json(kName, kOpenid));
  plugin->on("startCompliance", {}, {{1, "compliance_completed", Array{500, Dictionary{}}}});
  plugin->on("getAgeRange", 8);
  EXPECT_FALSE(login->is_logged_in());
  EXPECT_TRUE(run_login().success);
  EXPECT_FALSE(login->is_logged_in());

  // The next start reads the cache back from users.cfg.
  ht.root()->remove_child(login);
  // The plugin still reports the same account, so the false answer below comes from the cached 8
  // and not from a missing account.
  login = add_service<LoginManager>();
  ASSERT_EQ(login->get_users().count(kOpenid), 1u);
  EXPECT_EQ(login->get_users().at(kOpenid).age_range, 8);
  EXPECT_FALSE(login->is_logged_in());
}

TEST_F(LoginManagerTest, ACachedAdultOnTheDeviceIsInWithOnlyTheAccountAsked) {
  write_users(kOpenid, 18);
  start_tap(account_json(kName, kOpenid));
  EXPECT_TRUE(login->is_logged_in());
  // One call for one `is_logged_in()`: the cached 18 settles it without a compliance check. The
  // changes below take effect with no restart, which shows that the device is asked again at each
  // query.
  EXPECT_EQ(plugin->call_names(), std::vector<std::string>{"getCurrentTapAccount"});

  // Another account on the device, or none, is not in.
  set_current_account(account_json("Bo", "open-other"));
  EXPECT_FALSE(login->is_logged_in());
  set_current_account("");
  EXPECT_FALSE(login->is_logged_in());
}

// On these channels there is no account to show, so name, avatar and logout must still give quick,
// harmless answers.
TEST_F(LoginManagerTest, OtherChannels) {
  struct Case {
    const char* flag;
    bool guide_acknowledged;
    // Being in already and being able to log in are separate columns. Before the guide is
    // acknowledged, leyuan_233 reports false for the first, yet `login_async` succeeds; taptap_io
    // fails at both.
    bool logged_in;
    bool success;
    const char* message;
  };
  const Case cases[] = {
      {"", false, true, true, ""},
      {"leyuan_233", false, false, true, ""},
      {"leyuan_233", true, true, true, ""},
      {"taptap_io", true, false, false, "未知登录方式"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.flag) + (c.guide_acknowledged ? " acknowledged" : ""));
    engine::os().reset_for_tests();
    FakePlugin* io = add_plugin("zelq-taptap-io");
    io->on("init");
    // This plugin does hold an account. The service must not take it up, so `has_account()` stays
    // false and the call count checked at the end of the loop stays 0.
    io->on("getCurrentTapAccount", account_json(kName, kOpenid));
    add_plugin("zelq-leyuan-233");
    const bool ack = c.guide_acknowledged;
    // The reader is set on the class and may outlive this pass of the loop, so it captures the
    // flag by value.
    Leyuan233Proxy::set_guide_acknowledged_reader([ack] { return ack; });
    start_channel(c.flag);
    login = add_service<LoginManager>();
    EXPECT_EQ(login->is_logged_in(), c.logged_in);
    LoginResult result = run_login();
    EXPECT_EQ(result.success, c.success);
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(login->has_account());
    EXPECT_FALSE(login->can_logout());
    EXPECT_EQ(login->get_user_name(), "unknown");
    // No frame is advanced before the checks: with no account, avatar and logout must complete
    // within the call itself.
    Task<std::optional<engine::Image>> avatar = login->get_user_avatar_async();
    ASSERT_TRUE(avatar.done());
    EXPECT_FALSE(avatar.result());
    Task<> logout = login->logout_async();
    EXPECT_TRUE(logout.done());
    EXPECT_EQ(io->call_count("getCurrentTapAccount"), 0);
    ht.root()->remove_child(login);
    ht.root()->remove_child(ChannelProvider::instance());
  }
}

// The service is added without starting a channel. It must cope with the missing provider and fail
// with the same message as a channel that has no known login.
TEST_F(LoginManagerTest, NoChannelProviderMeansNobodyIsIn) {
  login = add_service<LoginManager>();
  EXPECT_FALSE(login->is_logged_in());
  EXPECT_EQ(run_login().message, "未知登录方式");
}

TEST_F(LoginManagerTest, UserNameAndLogout) {
  start_tap(account_json(kName, kOpenid));
  EXPECT_TRUE(login->has_account());
  EXPECT_TRUE(login->can_logout());
  EXPECT_EQ(login->get_user_name(), kName);
  // The name follows the device: as soon as no account is current it falls back to "unknown", with
  // no restart of the service.
  set_current_account("");
  EXPECT_EQ(login->get_user_name(), "unknown");

  // A cached adult is put in place so that the end of the test can tell "cache erased" from "no
  // current account". The service has to be added again to read it.
  write_users(kOpenid, 30);
  ht.root()->remove_child(login);
  login = add_service<LoginManager>();
  plugin->on("exitCompliance", {}, {{2, "compliance_completed", Array{1000, Dictionary{}}}});
  plugin->on("logout");
  plugin->clear_calls();
  Task<> logout = login->logout_async();
  // The compliance reply is due after 2 frames. After the first the logout must still be waiting;
  // after the second it goes on to the plugin's own logout and ends. Calling that one earlier
  // would break the order checked below.
  ht.advance_frames(1);
  EXPECT_FALSE(logout.done());
  ht.advance_frames(1);
  ASSERT_TRUE(logout.done());
  EXPECT_EQ(plugin->call_names(), (std::vector<std::string>{"exitCompliance", "logout"}));
  // The cache stays; with no account current the user is out.
  EXPECT_EQ(login->get_users().count(kOpenid), 1u);
  EXPECT_FALSE(login->is_logged_in());
}

// --- users.cfg ------------------------------------------------------------------------------

TEST_F(LoginManagerTest, AMissingFileIsCreatedEmptyAndABrokenOneLeavesTheCacheEmpty) {
  start_tap();
  EXPECT_TRUE(std::filesystem::exists(dir.file("users.cfg")));
  EXPECT_TRUE(login->get_users().empty());

  struct Case {
    const char* what;
    std::string text;
    // Entries that survive the load. In the second text, section `a` holds the range as a quoted
    // string and is dropped, while `b` with the number 20 is kept, so one bad entry costs itself
    // and not the rest, though the failure is still logged.
    size_t users;
  };
  const Case cases[] = {
      {"not a config file", "[unterminated\nage_range=", 0},
      {"age range of the wrong kind", "[a]\nage_range=\"18\"\n[b]\nage_range=20\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The running service goes first and the new text is written before the next one joins,
    // because the file is read on joining.
    ht.root()->remove_child(login);
    std::ofstream(dir.file("users.cfg"), std::ios::binary) << c.text;
    engine::LogCapture log;
    login = add_service<LoginManager>();
    EXPECT_EQ(login->get_users().size(), c.users);
    EXPECT_TRUE(log.contains("Failed to load users data from user://users.cfg: "));
  }
}

TEST_F(LoginManagerTest, OutsideDebugBuildsTheCacheIsEncryptedAndCannotBeForged) {
  // A plain file claiming an adult cannot open the gate of a release build.
  write_users(kOpenid, 18);
  engine::LogCapture log;
  // The device has the very account the plain file names, and the file says 18. In a debug build
  // that would be enough to be in, so the false result below comes from refusing the plain form.
  start_tap(account_json(kName, kOpenid), /*release=*/true);
  EXPECT_TRUE(log.contains("Failed to load users data from user://users.cfg: "));
  EXPECT_FALSE(login->is_logged_in());

  // A passed check writes the encrypted form: no account data in the clear, and the next start
  // reads it back with the key.
  plugin->on("startCompliance", {}, {{1, "compliance_completed", Array{500, Dictionary{}}}});
  plugin->on("getAgeRange", 18);
  EXPECT_TRUE(run_login().success);
  // Neither the section name nor the key name may be found in the stored bytes.
  const std::string stored = read_file(dir.file("users.cfg"));
  EXPECT_EQ(stored.find(kOpenid), std::string::npos);
  EXPECT_EQ(stored.find("age_range"), std::string::npos);
  ht.root()->remove_child(login);
  login = add_service<LoginManager>();
  EXPECT_TRUE(login->is_logged_in());

  // A changed byte makes it unreadable: no cached account.
  std::string tampered = stored;
  // Flipping the lowest bit always changes the byte, whatever it was. The middle of the file is
  // hit, away from both ends.
  tampered[tampered.size() / 2] ^= 0x01;
  std::ofstream(dir.file("users.cfg"), std::ios::binary) << tampered;
  ht.root()->remove_child(login);
  login = add_service<LoginManager>();
  EXPECT_FALSE(login->is_logged_in());
}

TEST_F(LoginManagerTest, ADamagedFileIsKeptAsideBeforeTheNextLoginWrites) {
  // The section header lacks its closing bracket, so the text cannot be parsed although a reader
  // could still make out an adult's entry in it.
  const std::string broken = "[open-77\nage_range=18\n";
  std::ofstream(dir.file("users.cfg"), std::ios::binary) << broken;
  engine::LogCapture log;
  start_tap(account_json(kName, kOpenid));
  // Exactly one error is allowed, and the check is fatal because the next line reads the first
  // entry.
  ASSERT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.errors());
  EXPECT_NE(log.errors()[0].find("moved to user://users.cfg.bad"), std::string::npos);
  EXPECT_EQ(read_file(dir.file("users.cfg.bad")), broken);
  plugin->on("startCompliance", {}, {{1, "compliance_completed", Array{500, Dictionary{}}}});
  plugin->on("getAgeRange", 18);
  EXPECT_TRUE(run_login().success);
  // The login wrote a new cache; the kept file is as it was.
  engine::ConfigFile users;
  ASSERT_EQ(users.load(LoginManager::USERS_PATH), engine::Error::kOk);
  EXPECT_EQ(users.get_value(kOpenid, "age_range"), Variant(18));
  EXPECT_EQ(read_file(dir.file("users.cfg.bad")), broken);
}

TEST_F(LoginManagerTest, AReleaseBuildWithoutAKeyKeepsNoCache) {
  std::string error;
  Dictionary config = engine::parse_json_object(config_json(), &error);
  config.get("application").as_dictionary().set("key", "");
  // The changed configuration must be set before the start, since the service looks for the key
  // when it loads the cache.
  engine::AppConfig::set_data(config);
  engine::LogCapture log;
  start_tap(account_json(kName, kOpenid), /*release=*/true);
  EXPECT_TRUE(log.contains("no application key is configured"));
  plugin->on("startCompliance", {}, {{1, "compliance_completed", Array{500, Dictionary{}}}});
  plugin->on("getAgeRange", 20);
  EXPECT_TRUE(run_login().success);  // this time in, but nothing stored under a key of our own
  // Not even the empty file that a first debug start creates may appear here.
  EXPECT_FALSE(std::filesystem::exists(dir.file("users.cfg")));
}

// --- avatar ---------------------------------------------------------------------------------

class AvatarTest : public LoginManagerTest {
 protected:
  // The avatar served from `url`, and the error lines logged on the way.
  std::optional<engine::Image> avatar_from(const std::string& url,
                                           std::vector<std::string>* errors = nullptr) {
    // Each call is a full start and teardown, so one test can call it for many URLs in a row. The
    // URL is pasted into the JSON unescaped and therefore must not hold quotes or backslashes.
    engine::os().reset_for_tests();
    const std::string account =
        R"({"name": "Ann", "avatar": ")" + url + R"(", "openid": "o", "unionid": "u"})";
    start_tap(account);
    engine::LogCapture log;
    Task<std::optional<engine::Image>> task = login->get_user_avatar_async();
    EXPECT_TRUE(run_until([&] { return task.done(); }));
    if (errors) *errors = log.errors();
    // The avatar's URL must not show up in the log. Searching for an empty text would match at
    // position 0 of each line, so an empty URL is replaced by a control character.
    for (const std::string& line : log.lines())
      EXPECT_EQ(line.find(url.empty() ? "\x01" : url), std::string::npos) << line;
    // The result is copied out before the service is removed.
    std::optional<engine::Image> out = task.done() ? task.result() : std::nullopt;
    ht.root()->remove_child(login);
    ht.root()->remove_child(ChannelProvider::instance());
    return out;
  }
};

TEST_F(AvatarTest, DownloadsAndDecodesTheJpeg) {
  // Declared before the server, and so destroyed after it: the handler refers to these bytes for
  // as long as the server exists.
  const std::string jpeg = jpeg_bytes(dir.path());
  LocalHttpServer server(
      [&](const std::string&) { return LocalHttpServer::reply(200, "OK", jpeg); });
  std::vector<std::string> errors;
  auto image = avatar_from(server.url("/avatar.jpg"), &errors);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_size(), engine::Vector2i(6, 4));
  EXPECT_TRUE(errors.empty());
}

TEST_F(AvatarTest, EveryFailureGivesNoPictureAndOneErrorLine) {
  const std::string jpeg = jpeg_bytes(dir.path());
  engine::Image png_image(2, 2);
  std::vector<uint8_t> png = png_image.save_png_to_buffer();
  LocalHttpServer server([&](const std::string& path) {
    if (path == "/redirect") return LocalHttpServer::reply(302, "Found", "");
    // The body is a proper JPEG, so the status code alone has to cause the refusal.
    if (path == "/missing") return LocalHttpServer::reply(404, "Not Found", jpeg);
    if (path == "/png")
      return LocalHttpServer::reply(200, "OK", std::string(png.begin(), png.end()));
    if (path == "/broken") return LocalHttpServer::reply(200, "OK", jpeg.substr(0, 3) + "garbage");
    // The picture is followed by 5 << 20 = 5,242,880 bytes of padding. Its beginning would decode,
    // so the refusal must come from the size of the body.
    if (path == "/huge") return LocalHttpServer::reply(200, "OK", jpeg + std::string(5 << 20, 'x'));
    return std::string();
  });
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(LocalHttpServer::closed_port()) + "/a.jpg";
  struct Case {
    std::string url;
    // A fragment to look for, not the whole line. Some cases name just the stage that failed,
    // download or decode.
    const char* error;
  };
  const Case cases[] = {
      {server.url("/redirect"),
       "Failed to download user avatar: result - 0, response code - 302, buffer size - 0"},
      {server.url("/missing"), "response code - 404"},
      {closed, "Failed to download user avatar: result - 2, response code - 0"},
      {server.url("/huge"), "Failed to download user avatar: result - 7"},
      {server.url("/png"), "Failed to decode user avatar: not a JPEG picture"},
      {server.url("/broken"), "Failed to decode user avatar"},
      {"file:///etc/passwd", "Failed to download user avatar: "},
      {"", "Failed to download user avatar: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::string> errors;
    EXPECT_FALSE(avatar_from(c.url, &errors));
    // One line of the service's own (the picture decoder may add its reason before it).
    std::vector<std::string> own;
    for (const std::string& e : errors)
      if (e.find("user avatar") != std::string::npos) own.push_back(e);
    ASSERT_EQ(own.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(own[0].find(c.error), std::string::npos) << own[0];
  }
}

// The JPEG with the size its frame header claims replaced.
std::string with_claimed_size(std::string jpeg, int width, int height) {
  // The scan begins after the two-byte start marker. In a frame header the marker (2 bytes),
  // length (2) and precision (1) come first, so height is at offset 5 and width at 7, high byte
  // first: 4097 is 0x1001 and becomes 0x10, 0x01. The loop's limit keeps offset 8 inside the data.
  for (size_t p = 2; p + 9 < jpeg.size(); ++p) {
    const auto m = static_cast<unsigned char>(jpeg[p + 1]);
    if (static_cast<unsigned char>(jpeg[p]) == 0xFF && (m == 0xC0 || m == 0xC1 || m == 0xC2)) {
      jpeg[p + 5] = char(height >> 8);
      jpeg[p + 6] = char(height & 0xFF);
      jpeg[p + 7] = char(width >> 8);
      jpeg[p + 8] = char(width & 0xFF);
      return jpeg;
    }
  }
  // Without a header the test is marked as failed but runs on with the unchanged picture.
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST_F(AvatarTest, APictureIsCheckedBeforeItIsDecoded) {
  const std::string jpeg = jpeg_bytes(dir.path());
  std::string truncated = jpeg.substr(0, jpeg.size() / 2);
  LocalHttpServer server([&](const std::string& path) {
    if (path == "/wide")
      return LocalHttpServer::reply(200, "OK", with_claimed_size(jpeg, 60000, 4));
    // One pixel over the limit in height, with a harmless width. Together with "/wide", where
    // 60000 is the offending width, it shows that each side is checked by itself.
    if (path == "/tall") return LocalHttpServer::reply(200, "OK", with_claimed_size(jpeg, 6, 4097));
    if (path == "/edge") return LocalHttpServer::reply(200, "OK", with_claimed_size(jpeg, 4096, 4));
    if (path == "/no-frame") return LocalHttpServer::reply(200, "OK", jpeg.substr(0, 20));
    return LocalHttpServer::reply(200, "OK", truncated);
  });
  struct Case {
    const char* path;
    const char* error;
  };
  const Case cases[] = {
      {"/wide", "Failed to decode user avatar: 60000x4 is larger than 4096x4096"},
      {"/tall", "Failed to decode user avatar: 6x4097 is larger than 4096x4096"},
      {"/no-frame", "Failed to decode user avatar: corrupt JPEG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> errors;
    EXPECT_FALSE(avatar_from(server.url(c.path), &errors));
    // One line in total, where the test above allowed extra ones from the decoder: these pictures
    // are refused before decoding begins.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
  // A size at the limit passes the check and goes to the decoder (which makes what it can of
  // the short data).
  std::vector<std::string> errors;
  avatar_from(server.url("/edge"), &errors);
  for (const std::string& e : errors) EXPECT_EQ(e.find("is larger than"), std::string::npos) << e;
}

TEST_F(AvatarTest, ADecodeThatOutlastsItsTimeLimitGivesNoPicture) {
  const std::string jpeg = jpeg_bytes(dir.path());
  LocalHttpServer server(
      [&](const std::string&) { return LocalHttpServer::reply(200, "OK", jpeg); });
  engine::os().reset_for_tests();
  start_tap(R"({"name": "Ann", "avatar": ")" + server.url("/a.jpg") +
            R"(", "openid": "o", "unionid": "u"})");
  login->avatar_decode_timeout = 0.2;
  // The worker is busy elsewhere: the decoding waits for it while the main loop runs on.
  std::atomic<bool> release{false};
  engine::WorkerPool::shared().run(
      [&release](const engine::CancelToken&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 0;
      },
      [](int) {});
  engine::LogCapture log;
  Task<std::optional<engine::Image>> task = login->get_user_avatar_async();
  // The outcome is kept and asserted only after the worker has been released and is idle. An
  // ASSERT at this point could leave the test while the job still reads `release`, a local
  // variable, and would leave the shared pool blocked.
  const bool done = run_until([&] { return task.done(); }, 5);
  release = true;
  engine::WorkerPool::shared().wait_idle();
  ASSERT_TRUE(done);
  EXPECT_FALSE(task.result());
  EXPECT_TRUE(log.contains("Failed to decode user avatar: not done within 0.2 s"));
  // The late result is dropped; the next request decodes as usual.
  login->avatar_decode_timeout = 5.0;
  Task<std::optional<engine::Image>> again = login->get_user_avatar_async();
  ASSERT_TRUE(run_until([&] { return again.done(); }, 5));
  EXPECT_TRUE(again.result());
}

TEST_F(AvatarTest, AnAvatarThatNeverArrivesEndsAfterTheTimeLimit) {
  LocalHttpServer server([](const std::string&) { return std::string("HANG"); });
  engine::os().reset_for_tests();
  start_tap(R"({"name": "Ann", "avatar": ")" + server.url("/a.jpg") +
            R"(", "openid": "o", "unionid": "u"})");
  login->avatar_timeout = 0.3;
  engine::LogCapture log;
  Task<std::optional<engine::Image>> task = login->get_user_avatar_async();
  // The test waits up to 5, far longer than the service's own 0.3, so a pass means the service
  // ended the download itself.
  ASSERT_TRUE(run_until([&] { return task.done(); }, 5));
  EXPECT_FALSE(task.result());
  EXPECT_TRUE(log.contains("Failed to download user avatar: result - 13"));
}

TEST_F(AvatarTest, TwoRequestsAtOnceBothGetThePicture) {
  const std::string jpeg = jpeg_bytes(dir.path());
  LocalHttpServer server(
      [&](const std::string&) { return LocalHttpServer::reply(200, "OK", jpeg); });
  start_tap(R"({"name": "Ann", "avatar": ")" + server.url("/a.jpg") +
            R"(", "openid": "o", "unionid": "u"})");
  Task<std::optional<engine::Image>> first = login->get_user_avatar_async();
  Task<std::optional<engine::Image>> second = login->get_user_avatar_async();
  ASSERT_TRUE(run_until([&] { return first.done() && second.done(); }));
  EXPECT_TRUE(first.result());
  EXPECT_TRUE(second.result());
  // Each request makes its own download; the second does not wait for the first one's picture.
  EXPECT_EQ(server.served(), 2);
}

}  // namespace
}  // namespace app::testing

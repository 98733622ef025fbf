#include "engine/os/os.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {

class OsTest : public ::testing::Test {
 protected:
  void TearDown() override { os().reset_for_tests(); }
};

}  // namespace

TEST_F(OsTest, BuildFlagsComeFromTheBuildAndCanBeReplaced) {
  BuildFlags compiled = BuildFlags::compiled();
  EXPECT_EQ(compiled.release, APP_RELEASE != 0);
  EXPECT_EQ(compiled.channel, APP_CHANNEL);
  EXPECT_EQ(os().has_feature("debug"), APP_RELEASE == 0);

  os().set_build_flags({true, "taptap_cn"});
  struct Case {
    const char* flag;
    bool has;
  } cases[] = {{"release", true}, {"debug", false}, {"taptap_cn", true},
               {"taptap", false}, {"", false},      {"leyuan_233", false}};
  for (const auto& c : cases) EXPECT_EQ(os().has_feature(c.flag), c.has) << c.flag;
  EXPECT_FALSE(os().is_debug_build());
  EXPECT_EQ(os().build_flags().list(), (std::vector<std::string>{"release", "taptap_cn"}));

  os().set_build_flags({false, ""});
  EXPECT_EQ(os().build_flags().list(), std::vector<std::string>{"debug"});
  os().reset_for_tests();
  EXPECT_EQ(os().build_flags().channel, APP_CHANNEL);
}

// Without a window the request does nothing but is counted; a window's backend gets each one.
TEST_F(OsTest, MaximizeWindowIsANoOpWithoutAWindow) {
  os().maximize_window();
  EXPECT_EQ(os().get_window_maximize_requests(), 1);
  int maximized = 0;
  os().set_window_maximizer([&maximized] { ++maximized; });
  os().maximize_window();
  EXPECT_EQ(maximized, 1);
  EXPECT_EQ(os().get_window_maximize_requests(), 2);
  os().set_window_maximizer(nullptr);
  os().reset_for_tests();
  EXPECT_EQ(os().get_window_maximize_requests(), 0);
}

TEST_F(OsTest, ClockIsSharedAndSettable) {
  os().clock().set_time(double(unix_from_datetime({2026, 12, 31, 0, 23, 59, 59})));
  os().clock().set_utc_offset_minutes(480);
  EXPECT_EQ(date_string(os().clock().utc_now()), "2026-12-31");
  EXPECT_EQ(date_string(os().clock().local_now()), "2027-01-01");
  os().reset_for_tests();
  EXPECT_FALSE(os().clock().is_time_pinned());
}

TEST_F(OsTest, PlatformAndLocale) {
  EXPECT_EQ(os().get_name(), "Linux");
  EXPECT_FALSE(os().is_android());
  os().set_name("Android");
  EXPECT_TRUE(os().is_android());

  // The system locale comes from the environment, in the "xx_YY" form.
  const char* saved_lang = std::getenv("LANG");
  std::string saved = saved_lang ? saved_lang : "";
  unsetenv("LANGUAGE");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(os().get_locale(), "zh_CN");
  EXPECT_EQ(os().get_locale_language(), "zh");
  setenv("LANG", "C", 1);
  EXPECT_EQ(os().get_locale(), "en");
  if (saved_lang) {
    setenv("LANG", saved.c_str(), 1);
  } else {
    unsetenv("LANG");
  }
  os().set_locale("zh_HK");
  EXPECT_EQ(os().get_locale(), "zh_HK");
}

TEST_F(OsTest, OnlyHttpLinksAreOpened) {
  std::vector<std::string> opened;
  os().set_url_opener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  LogCapture log;
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end",
                          "tel:123", "", "ftp://example.com/"}) {
    EXPECT_FALSE(os().open_url(bad)) << bad;
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(log.errors().size(), 6u);
  EXPECT_TRUE(os().open_url("https://example.com/review"));
  EXPECT_TRUE(os().open_url("HTTP://example.com/forum"));
  EXPECT_EQ(opened,
            (std::vector<std::string>{"https://example.com/review", "HTTP://example.com/forum"}));
  EXPECT_EQ(os().opened_urls(), opened);

  // Headless, with no opener, a link is recorded and nothing is launched.
  os().set_url_opener(nullptr);
  EXPECT_TRUE(os().open_url("https://example.com/x"));
  EXPECT_EQ(os().opened_urls().back(), "https://example.com/x");
}

TEST_F(OsTest, ClipboardWithoutAWindowStaysInTheProcess) {
  EXPECT_EQ(os().get_clipboard(), "");
  os().set_clipboard("{\"name\": \"调色板\"}");
  EXPECT_EQ(os().get_clipboard(), "{\"name\": \"调色板\"}");
  std::string system;
  os().set_clipboard_backend([&](const std::string& t) { system = "sys:" + t; },
                             [&] { return system; });
  os().set_clipboard("x");
  EXPECT_EQ(os().get_clipboard(), "sys:x");
}

TEST_F(OsTest, ScreenSignalsFireOnRealChangesOnly) {
  std::vector<ScreenOrientation> turns;
  std::vector<double> scales;
  std::vector<int> heights;
  auto a =
      os().screen_orientation_changed.connect([&](ScreenOrientation o) { turns.push_back(o); });
  auto b = os().content_scale_changed.connect([&](double s) { scales.push_back(s); });
  auto c = os().virtual_keyboard_height_changed.connect([&](int h) { heights.push_back(h); });

  EXPECT_TRUE(os().is_portrait());
  os().set_screen_orientation(ScreenOrientation::kPortrait);  // no change
  os().set_screen_orientation(ScreenOrientation::kLandscape);
  os().set_screen_orientation(ScreenOrientation::kPortrait);
  EXPECT_EQ(turns, (std::vector<ScreenOrientation>{ScreenOrientation::kLandscape,
                                                   ScreenOrientation::kPortrait}));

  LogCapture log;
  os().set_content_scale(1.25 * 1.2);
  os().set_content_scale(1.5);
  os().set_content_scale(0.0);  // refused
  os().set_content_scale(-1.0);
  EXPECT_EQ(scales, (std::vector<double>{1.5}));
  EXPECT_DOUBLE_EQ(os().get_content_scale(), 1.5);
  EXPECT_EQ(log.errors().size(), 2u);

  EXPECT_EQ(os().get_virtual_keyboard_height(), 0);  // the desktop has none
  os().set_virtual_keyboard_height(600);
  os().set_virtual_keyboard_height(-5);
  EXPECT_EQ(heights, (std::vector<int>{600, 0}));

  os().screen_orientation_changed.disconnect(a);
  os().content_scale_changed.disconnect(b);
  os().virtual_keyboard_height_changed.disconnect(c);
}

TEST_F(OsTest, VibrationIsRecordedOnTheDesktop) {
  os().vibrate_handheld(40, 0.5);
  os().vibrate_handheld(100);
  os().vibrate_handheld(0, 1.0);   // nothing to do
  os().vibrate_handheld(20, 3.0);  // clamped
  ASSERT_EQ(os().vibrations().size(), 3u);
  EXPECT_EQ(os().vibrations()[0].duration_ms, 40);
  EXPECT_DOUBLE_EQ(os().vibrations()[0].amplitude, 0.5);
  EXPECT_DOUBLE_EQ(os().vibrations()[1].amplitude, -1.0);
  EXPECT_DOUBLE_EQ(os().vibrations()[2].amplitude, 1.0);
  for (int i = 0; i < 1000; ++i) os().vibrate_handheld(1);
  EXPECT_LE(os().vibrations().size(), 256u);
}

TEST_F(OsTest, QuitRequestReachesTheMainLoop) {
  SceneTree tree;
  int signalled = 0;
  auto id = os().quit_requested.connect([&](int code) { signalled = code + 100; });
  EXPECT_FALSE(os().is_quit_requested());
  os().request_quit(3);
  EXPECT_TRUE(os().is_quit_requested());
  EXPECT_EQ(os().get_exit_code(), 3);
  EXPECT_TRUE(tree.is_quit_requested());
  EXPECT_EQ(tree.get_exit_code(), 3);
  EXPECT_EQ(signalled, 103);
  os().quit_requested.disconnect(id);
}

}  // namespace engine

/*
 * Runs real services in a headless tree while the clock, build flags, configuration and video
 * verdicts stay under the test's control. SetUp resets that state, a test then adds services, and
 * the tree owns them until remove, remove_all or TearDown frees them. The user folder outlives the
 * services, so removing them and adding them again acts as a restart on the same files. The
 * scripted video is one object shared by the whole test program.
 */
#pragma once
// Shared set-up of the economy tests: a fresh user folder, a pinned clock, the debug build flags,
// an empty app configuration and a scripted rewarded video.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/io/app_config.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/io/resource_loader.h"
#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "global/services/acquirables/reward_video.h"
#include "support/temp_user_dir.h"

namespace app::testing {

// What the scripted video answers. With `hold` set it waits for `release` instead.
struct FakeVideo {
  int calls = 0;
  bool verdict = true;
  bool hold = false;
  // The emitted value becomes the verdict of the waiting video; `verdict` is not read in that
  // case.
  engine::Signal<bool> release;
};

inline FakeVideo& fake_video() {
  static FakeVideo video;
  return video;
}

inline engine::Task<bool> play_fake_video() {
  FakeVideo& v = fake_video();
  // Counted before any wait, so a held video already shows as started and a refused grant leaves
  // the number unchanged.
  ++v.calls;
  if (v.hold) {
    bool verdict = co_await v.release;
    co_return verdict;
  }
  co_return v.verdict;
}

// Unix seconds of a UTC date and time.
inline int64_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  engine::DateTime dt;
  dt.year = year;
  dt.month = month;
  dt.day = day;
  dt.hour = hour;
  dt.minute = minute;
  dt.second = second;
  // For example, utc(2024, 3, 10) is 1710028800, which is 19792 days of 86400 seconds.
  return engine::unix_from_datetime(dt);
}

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so that the flags and the time set below are applied on top of it.
    // Many tests rely on the start time of 10:00 UTC without setting it themselves.
    engine::OS::get().reset_for_tests();
    set_release(false);
    engine::AppConfig::set_data({});
    set_now(utc(2024, 3, 10, 10, 0, 0));
    fake_video().calls = 0;
    fake_video().verdict = true;
    fake_video().hold = false;
    set_reward_video([]() { return play_fake_video(); });
  }
  void TearDown() override {
    // Services leave before the folder and the flags go.
    while (_tree.root()->get_child_count() > 0)
      _tree.root()->remove_child(_tree.root()->get_child(_tree.root()->get_child_count() - 1));
    set_reward_video({});
    engine::OS::get().reset_for_tests();
  }

  template <typename T>
  T* add(std::unique_ptr<T> node) {
    // Passes ownership to the tree and returns a plain pointer, valid until the node is removed.
    // Fields that matter at start must be set on the node before this call.
    return _tree.root()->add_child(std::move(node));
  }
  template <typename T>
  T* add() {
    return add(std::make_unique<T>());
  }
  // Removes (and frees) the service.
  void remove(engine::Node* node) {
    if (node) _tree.root()->remove_child(node);
  }
  void remove_all() {
    // Takes the last child each time, so services leave in the reverse order of their creation.
    while (_tree.root()->get_child_count() > 0)
      _tree.root()->remove_child(_tree.root()->get_child(_tree.root()->get_child_count() - 1));
  }

  static void set_now(int64_t unix_seconds) {
    engine::OS::get().clock().set_time(double(unix_seconds));
  }
  static void advance(double seconds) { engine::OS::get().clock().advance(seconds); }
  static void set_release(bool release) {
    // Starts from the current flags and changes only one of them.
    engine::BuildFlags flags = engine::OS::get().build_flags();
    flags.release = release;
    engine::OS::get().set_build_flags(flags);
  }
  static void set_key(const std::string& key) {
    engine::Dictionary app;
    app.set("key", key);
    engine::Dictionary cfg;
    // Replaces the whole app configuration: nothing but the key remains in it.
    cfg.set("application", app);
    engine::AppConfig::set_data(cfg);
  }
  std::string user_file(const std::string& rel) const { return _dir.file(rel); }
  static std::string read(const std::string& path) {
    return engine::read_file(path).value_or(std::string());
  }
  static void write(const std::string& path, const std::string& text) {
    engine::make_dir_recursive(engine::path_get_base_dir(path));
    // A failed assertion here ends only this helper; the test itself goes on.
    ASSERT_EQ(engine::write_file_atomic(path, text), engine::Error::kOk) << path;
  }

  // Declared before the tree and so destroyed after it: the folder outlasts the nodes.
  testsupport::TempUserDir _dir;
  engine::testing::HeadlessTree _tree;
};

}  // namespace app::testing

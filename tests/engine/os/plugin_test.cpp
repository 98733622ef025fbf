#include "engine/os/plugin.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/os/fake_plugin.h"
#include "engine/os/os.h"

namespace engine {

namespace {

class PluginTest : public ::testing::Test {
 protected:
  void TearDown() override { os().reset_for_tests(); }
  SceneTree tree;
  void frame() { tree.step(1.0 / 60); }
};

// Calls first and awaits after, as the channel proxies do.
Task<> login_flow(Plugin* plugin, std::optional<Array>* out) {
  plugin->call("login");
  Array report = co_await plugin->signal("login_completed");
  *out = report;
}

}  // namespace

TEST_F(PluginTest, DesktopBuildHasNoPlatformPlugins) {
  for (const char* name : {"zelq-gromore", "zelq-taptap-cn", "zelq-taptap-io", "zelq-leyuan-233",
                           "zelq-android-bridge"}) {
    EXPECT_FALSE(os().has_plugin(name)) << name;
    EXPECT_EQ(os().get_plugin(name), nullptr);
  }
  auto* first = os().plugins().add(std::make_unique<FakePlugin>("zelq-gromore"));
  EXPECT_EQ(os().get_plugin("zelq-gromore"), first);
  // A second plugin under the same name replaces the first.
  auto* second = os().plugins().add(std::make_unique<FakePlugin>("zelq-gromore"));
  EXPECT_EQ(os().get_plugin("zelq-gromore"), second);
  EXPECT_EQ(os().plugins().names(), std::vector<std::string>{"zelq-gromore"});
  EXPECT_NE(os().plugins().remove("zelq-gromore"), nullptr);
  EXPECT_FALSE(os().has_plugin("zelq-gromore"));
}

TEST_F(PluginTest, ReportTwoFramesLaterIsAwaited) {
  auto* fake = os().plugins().add(std::make_unique<FakePlugin>("zelq-taptap-cn"));
  fake->on("login", {}, {{2, "login_completed", Array{"{\"name\":\"a\"}"}}});
  std::optional<Array> got;
  Task<> t = login_flow(fake, &got);
  EXPECT_FALSE(got);
  frame();
  EXPECT_FALSE(got);  // one frame later: not yet
  frame();
  ASSERT_TRUE(got);
  EXPECT_EQ((*got)[0].as_string(), "{\"name\":\"a\"}");
  EXPECT_TRUE(t.done());
}

TEST_F(PluginTest, ReportAtOnceArrivesAfterTheAwaitBegan) {
  auto* fake = os().plugins().add(std::make_unique<FakePlugin>("zelq-taptap-cn"));
  fake->on("login", {}, {{0, "login_completed", Array{""}}});
  // Never inside the call: a listener connected beforehand hears nothing until the loop turns.
  int heard = 0;
  fake->signal("login_completed").connect([&](Array) { ++heard; });
  std::optional<Array> got;
  Task<> t = login_flow(fake, &got);
  EXPECT_EQ(heard, 0);
  EXPECT_FALSE(got);
  frame();
  EXPECT_EQ(heard, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ((*got)[0].as_string(), "");
}

TEST_F(PluginTest, FakeRecordsCallsAndAnswersInOrder) {
  auto* fake = os().plugins().add(std::make_unique<FakePlugin>("zelq-taptap-cn"));
  fake->on("getAgeRange", 18);
  fake->once("getAgeRange", 8);
  fake->on("startCompliance", [](FakePlugin&, const Array& args) {
    // Answers with a code that depends on the account passed.
    int code = args[0].as_string() == "u1" ? 500 : 1200;
    return FakePlugin::Answer{{}, {{1, "compliance_completed", Array{code, Dictionary{}}}}};
  });

  EXPECT_EQ(fake->call("init", "id", "token", false), Variant());
  EXPECT_EQ(fake->call("getAgeRange").as_int(), 8);   // the queued answer first
  EXPECT_EQ(fake->call("getAgeRange").as_int(), 18);  // then the standing one
  fake->call("startCompliance", "u1");
  EXPECT_TRUE(fake->has_method("getAgeRange"));
  EXPECT_FALSE(fake->has_method("init"));

  EXPECT_EQ(fake->call_names(),
            (std::vector<std::string>{"init", "getAgeRange", "getAgeRange", "startCompliance"}));
  auto inits = fake->calls_of("init");
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0], (Array{"id", "token", false}));
  EXPECT_EQ(fake->call_count("getAgeRange"), 2);

  // One report reaches every pending waiter of its kind.
  std::vector<int64_t> codes;
  auto waiter = [](Plugin* p, std::vector<int64_t>* out) -> Task<> {
    Array report = co_await p->signal("compliance_completed");
    out->push_back(report[0].as_int());
  };
  Task<> w1 = waiter(fake, &codes);
  Task<> w2 = waiter(fake, &codes);
  frame();
  EXPECT_EQ(codes, (std::vector<int64_t>{500, 500}));
}

TEST_F(PluginTest, PluginRemovedWhileAwaitedEndsTheWaitWithoutReport) {
  auto* fake = os().plugins().add(std::make_unique<FakePlugin>("zelq-leyuan-233"));
  fake->on("showVideoAd", {}, {{3, "reward_video_callback", Array{"{\"code\":205}"}}});
  bool resumed = false;
  bool cleaned_up = false;
  auto show = [](Plugin* p, bool* resumed, bool* cleaned) -> Task<> {
    ScopeGuard guard([cleaned] { *cleaned = true; });
    p->call("showVideoAd", 7);
    co_await p->signal("reward_video_callback");
    *resumed = true;
  };
  Task<> t = show(fake, &resumed, &cleaned_up);
  frame();
  os().plugins().remove("zelq-leyuan-233");
  EXPECT_TRUE(cleaned_up);
  for (int i = 0; i < 5; ++i) frame();  // the pending report finds no plugin
  EXPECT_FALSE(resumed);
}

}  // namespace engine

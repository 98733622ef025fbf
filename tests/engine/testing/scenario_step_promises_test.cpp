// Steps whose promise the other scenarios lean on: quit ends the run, wait runs on real time,
// and visibility of a node that is not there.
#include <gtest/gtest.h>

#include "engine/testing/headless_tree.h"
#include "engine/testing/scenario_runner.h"
#include "engine/ui/control.h"
#include "support/temp_user_dir.h"

namespace engine::testing {
namespace {

class ScenarioStepsTest : public ::testing::Test {
 protected:
  ScenarioStepsTest() {
    ctx.tree = &ht.tree();
    ctx.file = "steps.scn";
    auto* scene = ht.root()->add_child(std::make_unique<Control>("scene"));
    scene->add_child(std::make_unique<Control>("Shown"));
    scene->add_child(std::make_unique<Control>("Hidden"))->set_visible(false);
    ht.tree().set_current_scene(scene);
  }
  int run(const std::string& text) {
    ScenarioRunner r;
    std::string err;
    EXPECT_TRUE(r.parse(text, &err)) << err;
    int code = -1;
    auto t = [&]() -> Task<> { code = co_await r.run(ctx); };
    Task<> task = t();
    ht.advance_until([&] { return task.done(); }, 30);
    return code;
  }

  testsupport::TempUserDir dir;
  HeadlessTree ht;
  ScenarioContext ctx;
};

TEST_F(ScenarioStepsTest, QuitEndsTheRunBeforeTheStepsAfterIt) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("quit\nexpect-visible Missing\n"), 0);
  EXPECT_TRUE(ctx.quit);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ScenarioStepsTest, WaitRunsOnRealTimeWhateverTheTimeScale) {
  ht.tree().set_time_scale(0.5);
  const uint64_t start = ht.tree().get_frame();
  EXPECT_EQ(run("wait 1\n"), 0);
  EXPECT_NEAR(double(ht.tree().get_frame() - start), 61, 2);  // 60 frames and the one after
}

// The rule: a node that is not there is not visible, so expect-hidden holds for it (a closed
// page frees its nodes) and expect-visible fails naming the path.
TEST_F(ScenarioStepsTest, VisibilityOfShownHiddenAndMissingNodes) {
  struct Case {
    const char* step;
    int code;
    const char* failure;
  } cases[] = {
      {"expect-visible Shown", 0, ""},
      {"expect-hidden Hidden", 0, ""},
      {"expect-hidden Missing", 0, ""},
      {"expect-hidden Shown/Missing", 0, ""},
      {"expect-hidden Shown", 1, "it is visible"},
      {"expect-visible Hidden", 1, "it is hidden"},
      {"expect-visible Missing", 1, "no node at Missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(std::string(c.step) + "\n"), c.code);
    ::testing::internal::GetCapturedStderr();
    // What follows the reason (the children seen) may say more.
    EXPECT_EQ(ctx.failure.substr(0, std::string(c.failure).size()), c.failure);
    EXPECT_EQ(ctx.failure.empty(), c.failure[0] == '\0');
  }
}

}  // namespace
}  // namespace engine::testing

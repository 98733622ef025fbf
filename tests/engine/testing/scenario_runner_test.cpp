/*
 * Checks scenario scripts from text to exit code: first how they are split and parsed into steps,
 * then how the steps run on a headless tree. A run parses its text into a new runner, starts it as
 * a coroutine and advances the tree until the task is done or the limit is up. The context lives
 * in the fixture and outlasts a run, so a test can read the failure text afterwards.
 */
#include "engine/testing/scenario_runner.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/headless_tree.h"
#include "support/temp_user_dir.h"

namespace engine::testing {
namespace {

TEST(ScenarioParseTest, WordsQuotesCommentsAndErrors) {
  EXPECT_EQ(split_scenario_words(R"(a "b c" d\e "q\"x")"),
            (std::vector<std::string>{"a", "b c", "d\\e", "q\"x"}));
  ScenarioRunner r;
  std::string err;
  ASSERT_TRUE(r.parse("# comment\n\n  wait 0.5\r\nexpect-text A/B  Hello  world \n", &err)) << err;
  ASSERT_EQ(r.steps().size(), 2u);
  EXPECT_EQ(r.steps()[0].line, 3);
  EXPECT_EQ(r.steps()[1].args, (std::vector<std::string>{"A/B", "Hello  world"}));
  struct Bad {
    const char* text;
    const char* error;
  } bad[] = {{"fly 1", "line 1: unknown step \"fly\""},
             {"wait\n", "\"wait\" takes 1 to 1 arguments, got 0"},
             {"\nquit now", "line 2"}};
  for (auto& b : bad) {
    EXPECT_FALSE(r.parse(b.text, &err));
    EXPECT_NE(err.find(b.error), std::string::npos) << err;
  }
}

struct RunFixture {
  testsupport::TempUserDir dir;
  HeadlessTree ht;
  ScenarioContext ctx;
  RunFixture() {
    ctx.tree = &ht.tree();
    ctx.file = "test.scn";
  }
  int run(const std::string& text) {
    ScenarioRunner r;
    std::string err;
    EXPECT_TRUE(r.parse(text, &err)) << err;
    int code = -1;
    // The closure needs a name: the coroutine reads its captures through it after a suspension,
    // when a temporary would be gone.
    auto t = [&]() -> Task<> { code = co_await r.run(ctx); };
    Task<> task = t();
    ht.advance_until([&] { return task.done(); }, 30);
    return code;
  }
};

TEST(ScenarioRunTest, PreparedFileIsReadBackAndWaitsTakeVirtualTime) {
  RunFixture f;
  std::ofstream(f.dir.file("save.txt")) << "first\n42,7\n";
  EXPECT_EQ(f.run("wait 1.5\nexpect-file save.txt 1 first\nexpect-file-match save.txt 2 "
                  "\\d+,\\d\nexpect-no-file other.txt\n"),
            0);
  EXPECT_NEAR(f.ht.tree().get_time(), 1.5, 0.05);
}

TEST(ScenarioRunTest, FailingStepStopsWithOneAndSaysWhatItSaw) {
  RunFixture f;
  std::ofstream(f.dir.file("save.txt")) << "first\n";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(f.run("expect-file save.txt 1 first\nexpect-file save.txt 1 second\nquit\n"), 1);
  std::string out = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("test.scn:2: FAILED: expect-file save.txt 1 second"), std::string::npos)
      << out;
  EXPECT_NE(f.ctx.failure.find("saw \"first\""), std::string::npos);
  EXPECT_EQ(f.run("expect-no-file save.txt\n"), 1);
  EXPECT_EQ(f.run("expect-file ../etc/passwd 1 root\n"), 1);  // stays inside the user folder
}

TEST(ScenarioRunTest, ExpectLogSeesLinesWrittenDuringTheRun) {
  RunFixture f;
  // Written before run() starts anything, so the step has to find lines older than its own run.
  log_info("hello from the app");
  EXPECT_EQ(f.run("expect-log hello from\n"), 0);
  EXPECT_EQ(f.run("expect-log never written\n"), 1);
}

}  // namespace
}  // namespace engine::testing

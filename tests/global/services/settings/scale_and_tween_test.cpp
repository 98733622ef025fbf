// The content-scale broadcast and the tween steps that honour the animation setting.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/io/app_config.h"
#include "engine/os/os.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "global/services/app_settings_manager.h"
#include "global/services/scale_manager.h"
#include "global/services/scale_receiver.h"
#include "global/services/tween_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

// Records each scale it is handed and the frame it came in.
class Receiver : public engine::Node, public ScaleReceiver {
 public:
  struct Call {
    double scale;
    uint64_t frame;
  };
  Receiver() : Node("Receiver") {}
  // Kept so that tests can compare it with the frame of the first call, which should be exactly
  // one later.
  void _ready() override { ready_frame = get_tree()->get_frame(); }
  void apply_scale(double scale) override { calls.push_back({scale, get_tree()->get_frame()}); }
  uint64_t ready_frame = 0;
  std::vector<Call> calls;
};

class ScaleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::OS::get().reset_for_tests();
    engine::AppConfig::set_data({});
    // Joins before any receiver does, so that receivers find it when they enter the tree.
    _tree.root()->add_new_child<ScaleManager>();
  }
  void TearDown() override { engine::OS::get().reset_for_tests(); }

  // Gives the zoom test an empty place for its settings, so it starts from the defaults.
  testsupport::TempUserDir _dir;
  engine::testing::HeadlessTree _tree;
  engine::Viewport _viewport{_tree.tree()};
};

TEST_F(ScaleManagerTest, ZoomOnReachesAControlThatJoinsAfterwardsOneFrameAfterItIsReady) {
  _tree.root()->add_new_child<AppSettingsManager>();
  ASSERT_TRUE(
      AppSettingsManager::instance()->get_setting("accessibility", "zoom")->set_value(true));
  // Checked before any frame is stepped: the OS and the viewport take the new scale at once, and
  // only the receivers are told later.
  EXPECT_DOUBLE_EQ(engine::os().get_content_scale(), 1.2);
  EXPECT_FLOAT_EQ(_viewport.get_content_scale(), 1.2f);
  // Lets any broadcast caused by the zoom change run out first, so the call counted below comes
  // from joining alone.
  _tree.advance_frames(2);

  auto* r = _tree.root()->add_new_child<Receiver>();
  EXPECT_TRUE(r->calls.empty());
  _tree.advance_frames(1);
  ASSERT_EQ(r->calls.size(), 1u);
  EXPECT_DOUBLE_EQ(r->calls[0].scale, 1.2);
  EXPECT_EQ(r->calls[0].frame, r->ready_frame + 1);
  // With no further change, the newcomer is told once and not on each frame.
  _tree.advance_frames(3);
  EXPECT_EQ(r->calls.size(), 1u);

  // The next resize reaches it again, one frame later.
  _viewport.set_window_size({1080, 1920});
  // Still 1 straight after the resize, because the broadcast waits for the next frame and does not
  // run inside set_window_size.
  EXPECT_EQ(r->calls.size(), 1u);
  _tree.advance_frames(1);
  ASSERT_EQ(r->calls.size(), 2u);
  EXPECT_DOUBLE_EQ(r->calls[1].scale, 1.2);
}

TEST_F(ScaleManagerTest, AControlAddedDuringAFrameWaitsForTheNextOne) {
  // Added from another node's update: ready in frame N, told in frame N + 1.
  struct Spawner : engine::Node {
    Receiver* made = nullptr;
    void _process(double) override {
      // The guard keeps it to one receiver, as _process runs again in the second frame. The
      // receiver joins as a sibling while the frame is still under way.
      if (!made) made = get_parent()->add_new_child<Receiver>();
    }
  };
  auto* s = _tree.root()->add_new_child<Spawner>();
  _tree.advance_frames(1);
  ASSERT_NE(s->made, nullptr);
  EXPECT_TRUE(s->made->calls.empty());
  _tree.advance_frames(1);
  ASSERT_EQ(s->made->calls.size(), 1u);
  EXPECT_EQ(s->made->calls[0].frame, s->made->ready_frame + 1);
}

TEST_F(ScaleManagerTest, ControlsThatLeaveAreDroppedAndOthersHearEachResize) {
  auto* a = _tree.root()->add_new_child<Receiver>();
  auto* b = _tree.root()->add_new_child<Receiver>();
  auto* c = _tree.root()->add_new_child<Receiver>();
  // Receivers count from the moment they enter the tree, before any of them has been told a scale.
  EXPECT_EQ(ScaleManager::instance()->get_receiver_count(), 3);
  // Gone before its first frame: never called, nothing left behind.
  _tree.root()->remove_child(c);
  _tree.advance_frames(1);
  EXPECT_EQ(ScaleManager::instance()->get_receiver_count(), 2);
  EXPECT_EQ(a->calls.size(), 1u);
  EXPECT_DOUBLE_EQ(a->calls[0].scale, 1.0);

  // held keeps b alive outside the tree, so its calls can still be read and the same node can come
  // back later.
  std::unique_ptr<engine::Node> held = _tree.root()->remove_child(b);
  EXPECT_EQ(ScaleManager::instance()->get_receiver_count(), 1);
  ScaleManager::set_content_scale(&_tree.tree(), 1.5);
  _tree.advance_frames(1);
  ASSERT_EQ(a->calls.size(), 2u);
  EXPECT_DOUBLE_EQ(a->calls[1].scale, 1.5);
  // Only a hears 1.5 here; b left before the change and stays at its single call.
  EXPECT_EQ(b->calls.size(), 1u);

  // Back in the tree (already ready): told one frame later, like a newcomer.
  _tree.root()->add_child(std::move(held));
  _tree.advance_frames(1);
  ASSERT_EQ(b->calls.size(), 2u);
  EXPECT_DOUBLE_EQ(b->calls[1].scale, 1.5);
  // The return of b tells b alone; a is not told the same scale a second time.
  EXPECT_EQ(a->calls.size(), 2u);

  ScaleManager::set_content_scale(&_tree.tree(), 0);  // refused
  EXPECT_FLOAT_EQ(_viewport.get_content_scale(), 1.5f);
}

// --- TweenManager ------------------------------------------------------------------------------

struct Probe : engine::Node {
  float value = 0;
};

// The line after co_await runs once the step is over, so done_frame records the frame in which it
// ended. All three pointers must stay valid until then.
engine::Task<> move_probe(TweenManager* tm, Probe* probe, uint64_t* done_frame) {
  co_await tm->tween_property_async(probe->create_tween(), probe, &Probe::value, 1.0f, 0.4);
  *done_frame = probe->get_tree()->get_frame();
}

// Starts the step from inside a frame, as game code does.
struct Starter : engine::Node {
  TweenManager* tm = nullptr;
  Probe* probe = nullptr;
  uint64_t start_frame = 0;
  uint64_t done_frame = 0;
  void _process(double) override {
    // start_frame doubles as the "already started" flag, which works only if the frame number is
    // not 0. The test asserts that.
    if (start_frame) return;
    start_frame = get_tree()->get_frame();
    // detach() lets the coroutine go on after this temporary task is gone. It later writes into
    // this node, which therefore has to outlive it.
    move_probe(tm, probe, &done_frame).detach();
  }
};

TEST(TweenManagerTest, WithAnimationOffAStepEndsInTheSameFrame) {
  for (bool enabled : {false, true}) {
    SCOPED_TRACE(enabled ? "animation on" : "animation off");
    // A fresh tree for either setting, so no frame count or node carries over.
    engine::testing::HeadlessTree ht;
    auto* tm = ht.root()->add_new_child<TweenManager>();
    tm->enabled = enabled;
    auto* probe = ht.root()->add_new_child<Probe>();
    auto* starter = ht.root()->add_new_child<Starter>();
    // Set before the first frame, because _process uses both pointers right away.
    starter->tm = tm;
    starter->probe = probe;
    ht.advance_frames(1);
    ASSERT_NE(starter->start_frame, 0u);
    if (!enabled) {
      // With animation off, the 0.4 s are skipped: the end value is in place and the awaiting code
      // has resumed within the starting frame.
      EXPECT_EQ(starter->done_frame, starter->start_frame);
      EXPECT_EQ(probe->value, 1.0f);
      continue;
    }
    EXPECT_EQ(starter->done_frame, 0u);
    // One of 24 frames has passed; at a steady rate the value would be about 0.042.
    EXPECT_LT(probe->value, 0.1f);
    // The limit of 1.0 s is well above the 0.4 s needed, so a step that never ends fails the check
    // below and does not hang the test.
    ht.advance_until([&] { return starter->done_frame != 0; }, 1.0);
    // 0.4 s is 24 frames of 1/60 s, the first of them the frame the step was made in.
    EXPECT_EQ(starter->done_frame - starter->start_frame, 23u);
    EXPECT_EQ(probe->value, 1.0f);
  }
}

TEST(TweenManagerTest, MethodStepsAndAMissingTween) {
  engine::testing::HeadlessTree ht;
  auto* tm = ht.root()->add_new_child<TweenManager>();
  tm->enabled = false;
  // Declared before the task, whose callback holds a reference to it.
  std::vector<double> seen;
  engine::Task<> t = tm->tween_method_async(
      ht.tree().create_tween(), [&seen](double v) { seen.push_back(v); }, 2.0, 5.0, 1.0);
  // A single frame has to be enough, although the step was asked to last a full second.
  ht.advance_frames(1);
  EXPECT_TRUE(t.done());
  ASSERT_FALSE(seen.empty());
  // Only the last value is fixed: however many calls are made, the final one must deliver the end
  // value exactly.
  EXPECT_EQ(seen.back(), 5.0);

  engine::LogCapture log;
  engine::Task<> none = tm->tween_method_async(
      engine::Ref<engine::Tween>(), [](double) {}, 0.0, 1.0, 1.0);
  // No frame is stepped here. Without a tween the task is already done on return, so awaiting code
  // is not left hanging, and the error goes to the log.
  EXPECT_TRUE(none.done());
  EXPECT_FALSE(log.errors().empty());
}

}  // namespace
}  // namespace app

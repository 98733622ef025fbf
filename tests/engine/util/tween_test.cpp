/*
 * Drives tweens through a headless scene tree, frame by frame, and checks the values they write,
 * the frame in which they end and the signals they send. The fixture owns the tree and one probe
 * node; a test builds steps on a tween, advances the tree by frames or seconds and then reads the
 * probe. Since a frame is 1/60 s, the expected times are exact frame numbers. Tween time moves on
 * only when a test advances the tree or calls custom_step, so a value set between two advances
 * lands at a known moment.
 */
#include "engine/util/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/task.h"
#include "engine/testing/headless_tree.h"

namespace engine {
namespace {

// Tweens reach this node through getter and setter pairs or straight through pointers to its
// fields, which must stay public for that. Callback steps count in marks, and _process hands each
// frame to a hook that a test may set.
class Probe : public Node {
 public:
  explicit Probe(std::string name = "probe") : Node(std::move(name)) {}
  float get_value() const { return value; }
  void set_value(float v) {
    value = v;
    ++writes;
  }
  // Keeps the whole sequence, so a test can check that the last value passed is the exact end
  // value.
  void set_ratio(float r) { ratios.push_back(r); }
  void mark() { ++marks; }
  void _process(double) override {
    // Calling an empty std::function throws, and tests that set no hook leave it empty.
    if (on_process) on_process();
  }

  float value = 0;
  int writes = 0;
  int marks = 0;
  Vector2 position;
  Color color;
  std::vector<float> ratios;
  std::function<void()> on_process;
};

// GoogleTest builds a new fixture for each test, so the frame counter, the probe and the finished
// count start afresh and tests can expect absolute frame numbers such as 45 or 60.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tree owns the node; this raw pointer is good while h lives and the node is not freed.
    probe = h.root()->add_new_child<Probe>();
    // This switch is not part of the fixture, so TearDown has to turn it back on for the tests
    // that follow.
    set_log_to_stderr(false);
  }
  void TearDown() override { set_log_to_stderr(true); }
  SceneTree& tree() { return h.tree(); }
  // Counts `finished` and remembers the frame it came in.
  void watch(const Ref<Tween>& tw) {
    // The count adds up over the tweens watched in one test; a test that watches a second one must
    // reset it first, as the cubic test does in its loop.
    tw->finished.connect([this] {
      ++finished_count;
      finished_frame = tree().get_frame();
    });
  }

  testing::HeadlessTree h;  // 60 frames a second
  Probe* probe = nullptr;
  int finished_count = 0;
  uint64_t finished_frame = 0;
};

TEST_F(TweenTest, CubicStepReadsItsCurveHalfwayAndEndsOnTheLastFrame) {
  struct Case {
    EaseType ease;
    float halfway;
  };
  // Cubic ease-out at one half is 1 - 0.5^3 = 0.875, so 87.5 on the way from 0 to 100; ease-in is
  // 0.5^3 = 0.125, so 12.5.
  for (const Case& c : {Case{EaseType::kOut, 87.5f}, Case{EaseType::kIn, 12.5f}}) {
    SCOPED_TRACE(int(c.ease));
    probe->value = 0;
    finished_count = 0;
    // Both cases share one tree whose counter runs on, so the end frame is measured from here.
    const uint64_t start = tree().get_frame();
    auto tw = probe->create_tween();
    watch(tw);
    tw->tween_property(probe, &Probe::get_value, &Probe::set_value, 100, 0.5)
        .set_trans(Transition::kCubic)
        .set_ease(c.ease);
    h.advance_seconds(0.25);
    EXPECT_NEAR(probe->value, c.halfway, 1e-3);
    EXPECT_TRUE(tw->is_running());
    h.advance_seconds(0.25);
    EXPECT_EQ(probe->value, 100.0f);  // the last write is the final value itself
    EXPECT_EQ(finished_count, 1);
    EXPECT_EQ(finished_frame, start + 30);  // 30 frames of 1/60 s make 0.5 s
    EXPECT_FALSE(tw->is_running());
    EXPECT_FALSE(tw->is_valid());
    // A finished tween must not emit again in later frames.
    h.advance_frames(3);
    EXPECT_EQ(finished_count, 1);
  }
}

TEST_F(TweenTest, DefaultsAndPerStepEasingAndRelativeAndExplicitStarts) {
  // Vector2 and Color through fields, with the tween's defaults and explicit starts.
  probe->position = {10, 10};
  probe->color = Color(0, 0, 0, 1);
  probe->value = 20;
  auto tw = tree().create_tween();
  // Parallel mode puts the three properties into one group, so they run over the same second. The
  // transition and ease set here are defaults that a step can override.
  tw->set_parallel()->set_trans(Transition::kQuad)->set_ease(EaseType::kIn);
  tw->tween_property(probe, &Probe::position, Vector2(110, 210), 1.0);
  tw->tween_property(probe, &Probe::color, Color(1, 0.5f, 0, 1), 1.0)
      .from(Color(0, 0, 1, 1))
      .set_trans(Transition::kLinear);
  // Relative makes 50 a distance from the start value 20, so the step ends on 70.
  tw->tween_property(probe, &Probe::value, 50, 1.0).as_relative().set_trans(Transition::kLinear);
  h.advance_seconds(0.5);
  EXPECT_NEAR(probe->position.x, 10 + 100 * 0.25f, 1e-3);  // quad in at one half: 0.25
  EXPECT_NEAR(probe->position.y, 10 + 200 * 0.25f, 1e-3);
  EXPECT_NEAR(probe->color.r, 0.5f, 1e-4);
  EXPECT_NEAR(probe->color.g, 0.25f, 1e-4);
  EXPECT_NEAR(probe->color.b, 0.5f, 1e-4);  // from the explicit start, blue
  EXPECT_NEAR(probe->value, 45, 1e-3);      // 20 + 50 * 0.5
  h.advance_seconds(0.5);
  EXPECT_EQ(probe->value, 70);
  EXPECT_EQ(probe->color, Color(1, 0.5f, 0, 1));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheStepBeginsUnlessTakenAtCreation) {
  probe->value = 10;
  auto tw = probe->create_tween();
  tw->tween_interval(0.25);
  tw->tween_property(probe, &Probe::value, 100, 0.5);  // starts from what is there at 0.25 s
  tw->tween_property(probe, &Probe::value, 0, 0.5).from_current();  // from 10, read now
  // Changes the value after from_current has read 10; the last step must still start from 10.
  probe->value = 20;
  h.advance_seconds(0.2);
  EXPECT_EQ(probe->value, 20);  // untouched during the interval
  // Written at 0.2 s, before the interval ends at 0.25 s, so the first property step picks up 60
  // as its start.
  probe->value = 60;
  h.advance_seconds(0.3);
  EXPECT_NEAR(probe->value, 80, 1e-3);  // halfway from 60 to 100
  // The first property step ends at 0.75 s and the second runs to 1.25 s, so at 1.0 s the second
  // is halfway.
  h.advance_seconds(0.5);
  EXPECT_NEAR(probe->value, 5, 1e-3);  // halfway from 10 down to 0
}

TEST_F(TweenTest, DelayHoldsTheStepAndMovesItsStart) {
  probe->value = 0;
  auto tw = probe->create_tween();
  watch(tw);
  // The delay adds to the length: 0.25 + 0.5 = 0.75 s, which is 45 frames.
  tw->tween_property(probe, &Probe::value, 100, 0.5).set_delay(0.25);
  h.advance_seconds(0.2);
  EXPECT_EQ(probe->value, 0);
  probe->value = 50;  // read when the delay ends
  h.advance_seconds(0.3);
  EXPECT_NEAR(probe->value, 75, 1e-3);  // 0.25 s of 0.5 s from 50 to 100
  h.advance_seconds(0.25);
  EXPECT_EQ(finished_count, 1);
  EXPECT_EQ(finished_frame, 45u);
}

// The members of 0.2, 0.5 and 0.1 s together form step 0, which lasts as long as the longest. The
// callback is step 1 and takes no time, so both steps finish in frame 30.
TEST_F(TweenTest, ParallelGroupEndsAtItsLongestStep) {
  std::vector<std::string> log;
  auto tw = probe->create_tween();
  watch(tw);
  tw->step_finished.connect([&](int i) {
    log.push_back("step " + std::to_string(i) + " @" + std::to_string(tree().get_frame()));
  });
  tw->tween_property(probe, &Probe::value, 1, 0.2);
  tw->parallel()->tween_method(probe, &Probe::set_ratio, 0.f, 1.f, 0.5);
  tw->parallel()->tween_interval(0.1);
  tw->tween_callback(probe, &Probe::mark);
  h.advance_seconds(0.25);
  EXPECT_EQ(probe->value, 1);  // the short member is done and stays put
  EXPECT_EQ(probe->marks, 0);
  h.advance_seconds(0.25);
  EXPECT_EQ(probe->marks, 1);
  EXPECT_EQ(probe->ratios.back(), 1.f);
  EXPECT_EQ(log, (std::vector<std::string>{"step 0 @30", "step 1 @30"}));
  EXPECT_EQ(finished_frame, 30u);
}

TEST_F(TweenTest, GroupWhoseMembersEndTogetherPassesOnTheLeastTimeLeft) {
  uint64_t called = 0;
  auto tw = probe->create_tween();
  tw->tween_interval(0.1);
  tw->parallel()->tween_interval(0.09);  // ends in the same frame with more time left over
  tw->tween_interval(0.025);
  tw->tween_callback([&] { called = tree().get_frame(); });
  h.advance_seconds(0.2);
  EXPECT_EQ(called, 8u);  // 0.125 s
}

TEST_F(TweenTest, ChainEndsAParallelRun) {
  std::vector<int> order;
  auto tw = tree().create_tween();
  tw->set_parallel(true);
  tw->tween_callback([&] { order.push_back(1); }).set_delay(0.1);
  tw->tween_callback([&] { order.push_back(2); });
  // chain() makes this step wait for the whole group before it. Callback 2 runs in the first
  // frame, but the group ends only with callback 1 after its delay, so 3 cannot come before 1.
  tw->chain()->tween_callback([&] { order.push_back(3); });
  tw->tween_callback([&] { order.push_back(4); });  // alongside 3: parallel mode goes on
  h.advance_frames(1);
  EXPECT_EQ(order, std::vector<int>{2});
  h.advance_seconds(0.1);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4}));
}

TEST_F(TweenTest, LeftOverTimeRunsOnIntoTheNextStep) {
  std::vector<uint64_t> frames;
  auto tw = probe->create_tween();
  for (int i = 0; i < 4; ++i) {
    // Counted in frames, the intervals end at 1.5, 3, 4.5 and 6, seen in frames 2, 3, 5 and 6.
    // Starting each one on a frame boundary would give 2, 4, 6 and 8.
    tw->tween_interval(0.025);  // a frame and a half
    tw->tween_callback([&] { frames.push_back(tree().get_frame()); });
  }
  h.advance_seconds(0.2);
  // Ends at 0.025, 0.05, 0.075 and 0.1 s: no time lost between steps.
  EXPECT_EQ(frames, (std::vector<uint64_t>{2, 3, 5, 6}));
}

// --- zero-length steps ---

TEST_F(TweenTest, ZeroLengthTweenLetsItsWaiterGoOnInTheFrameThatMadeIt) {
  // The flow makes its tweens between frames, during a node's _process, or after waiting for
  // process_frame. It awaits two zero-length tweens in a row, and both must pass within one frame.
  enum When { kBeforeAnyFrame, kInProcess, kAfterTweenPhase };
  for (When when : {kBeforeAnyFrame, kInProcess, kAfterTweenPhase}) {
    SCOPED_TRACE(int(when));
    probe->value = 0;
    uint64_t made = 0, resumed = 0;
    // Animations turned off: every step takes no time.
    auto flow = [](Probe* p, SceneTree* tree, uint64_t* made, uint64_t* resumed,
                   bool after_tween_phase) -> Task<> {
      if (after_tween_phase) co_await tree->process_frame;
      *made = tree->get_frame();
      auto tw = p->create_tween();
      tw->tween_property(p, &Probe::get_value, &Probe::set_value, 7, 0.0);
      tw->tween_method(p, &Probe::set_ratio, 0.f, 1.f, 0.0);
      co_await tw->finished;
      auto again = p->create_tween();
      again->tween_interval(0);
      co_await again;
      *resumed = tree->get_frame();
    };
    if (when == kInProcess) {
      bool armed = true;
      // The lambda keeps its own copy of armed, so the flow starts in the first _process call and
      // not again in the second frame.
      probe->on_process = [&, armed]() mutable {
        if (!armed) return;
        armed = false;
        flow(probe, &tree(), &made, &resumed, false).detach();
      };
    } else {
      flow(probe, &tree(), &made, &resumed, when == kAfterTweenPhase).detach();
    }
    h.advance_frames(2);
    // The hook refers to made and resumed, which live for this pass only, so it is removed before
    // they go.
    probe->on_process = nullptr;
    EXPECT_EQ(probe->value, 7);
    // Zero means the flow never reached its end. Without this check, a flow that never started
    // would leave both numbers at 0 and pass the comparison below.
    ASSERT_NE(resumed, 0u);
    // Made before any frame: its first frame is the one it goes on in.
    EXPECT_EQ(resumed, when == kBeforeAnyFrame ? made + 1 : made);
  }
}

TEST_F(TweenTest, TweenWithoutStepsFinishesAtOnce) {
  // Finished comes in the next frame and not inside create_tween, so a listener connected
  // afterwards still hears it.
  auto tw = probe->create_tween();
  watch(tw);
  h.advance_frames(1);
  EXPECT_EQ(finished_count, 1);
}

TEST_F(TweenTest, AwaitingAFinishedTweenGoesOnAtOnce) {
  auto tw = probe->create_tween();
  tw->tween_interval(0);
  h.advance_frames(1);
  ASSERT_TRUE(tw->is_finished());
  bool went_on = false;
  // The tween and the flag are parameters because a coroutine copies those into its frame, while
  // captures would stay in the lambda object.
  auto flow = [](Ref<Tween> t, bool* out) -> Task<> {
    co_await t;
    *out = true;
  };
  // No frame is advanced before the check, so the flag is set only if the await does not wait for
  // one.
  flow(tw, &went_on).detach();
  EXPECT_TRUE(went_on);
}

// --- ending early ---

TEST_F(TweenTest, KillStopsWithoutFinished) {
  auto tw = probe->create_tween();
  watch(tw);
  bool called = false;
  tw->tween_property(probe, &Probe::value, 100, 1.0);
  tw->tween_callback([&] { called = true; });
  h.advance_seconds(0.5);
  const float at_kill = probe->value;
  EXPECT_NEAR(at_kill, 50, 1e-3);
  tw->kill();
  EXPECT_FALSE(tw->is_running());
  EXPECT_FALSE(tw->is_valid());
  h.advance_seconds(1.0);
  EXPECT_EQ(probe->value, at_kill);
  EXPECT_FALSE(called);
  EXPECT_EQ(finished_count, 0);
  // The tree lets go of a killed tween.
  std::weak_ptr<Tween> weak = tw;
  // Drops the test's own reference, so the pointer can expire only if the tree has let go as well.
  tw.reset();
  h.advance_frames(1);
  EXPECT_TRUE(weak.expired());
}

TEST_F(TweenTest, KilledFromItsOwnCallbackRunsNothingAfterIt) {
  auto tw = probe->create_tween();
  watch(tw);
  // A raw pointer, since a counted reference inside a callback that the tween itself holds would
  // be a cycle and keep it alive.
  Tween* raw = tw.get();
  tw->tween_callback([raw] { raw->kill(); });
  tw->tween_callback(probe, &Probe::mark);
  h.advance_frames(2);
  EXPECT_EQ(probe->marks, 0);
  EXPECT_EQ(finished_count, 0);
}

// The node-bound flow awaits the tween; freeing the node ends both without a resume.
TEST_F(TweenTest, NodeFreedMidTweenEndsItSilently) {
  struct Flags {
    bool resumed = false;
    bool guard_ran = false;
  };
  // Shared, because the node and its flow are gone by the time the test reads the flags.
  auto flags = std::make_shared<Flags>();
  class Mover : public Probe {
   public:
    Task<> move_async(std::shared_ptr<Flags> f) {
      // The guard lives in the coroutine frame, so it runs when that frame is destroyed, even if
      // the await below never resumes.
      ScopeGuard g([f] { f->guard_ran = true; });
      auto tw = create_tween();
      tw->tween_property(this, &Probe::get_value, &Probe::set_value, 100, 1.0);
      co_await tw->finished;
      f->resumed = true;
    }
  };
  auto* mover = probe->add_new_child<Mover>();
  mover->move_async(flags).detach();
  // A tree tween on the same node carries on, leaving the freed node alone.
  auto other = tree().create_tween();
  watch(other);
  other->tween_property(mover, &Probe::get_value, &Probe::set_value, -1, 1.0);
  other->tween_callback(mover, &Probe::mark);
  std::weak_ptr<Tween> bound;
  int bound_finished = 0;
  {
    // The block ends the test's own reference and leaves a weak one, which later tells whether the
    // bound tween was released with its node.
    auto b = mover->create_tween();
    b->tween_interval(5);
    b->finished.connect([&] { ++bound_finished; });
    bound = b;
  }
  h.advance_seconds(0.25);
  mover->queue_free();
  h.advance_seconds(1.0);
  EXPECT_FALSE(flags->resumed);
  EXPECT_TRUE(flags->guard_ran);
  EXPECT_EQ(finished_count, 1);  // the tree tween ran to its end without touching the node
  EXPECT_EQ(finished_frame, 60u);
  EXPECT_TRUE(bound.expired());
  EXPECT_EQ(bound_finished, 0);
}

// --- pausing, speed, loops ---

TEST_F(TweenTest, PauseModesFollowTheNodeTheTreeOrNothing) {
  struct Case {
    bool bound;
    ProcessMode node_mode;
    TweenPauseMode pause_mode;
    bool moves_while_paused;
  };
  const Case cases[] = {
      {true, ProcessMode::kInherit, TweenPauseMode::kBound, false},
      {true, ProcessMode::kAlways, TweenPauseMode::kBound, true},
      {true, ProcessMode::kAlways, TweenPauseMode::kStop, false},
      {true, ProcessMode::kInherit, TweenPauseMode::kProcess, true},
      {false, ProcessMode::kInherit, TweenPauseMode::kBound, false},
      {false, ProcessMode::kInherit, TweenPauseMode::kProcess, true},
  };
  // Each case runs 0.25 s, then 0.25 s paused, then 0.25 s more, at 100 units a second. A tween
  // held by the pause reads 25, 25 and 50; one that carries on reads 25, 50 and 75.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bound) + " " + std::to_string(int(c.node_mode)) + " " +
                 std::to_string(int(c.pause_mode)));
    probe->set_process_mode(c.node_mode);
    probe->value = 0;
    auto tw = c.bound ? probe->create_tween() : tree().create_tween();
    tw->set_pause_mode(c.pause_mode);
    tw->tween_property(probe, &Probe::value, 100, 1.0);
    h.advance_seconds(0.25);
    tree().set_paused(true);
    h.advance_seconds(0.25);
    EXPECT_NEAR(probe->value, c.moves_while_paused ? 50 : 25, 1e-3);
    tree().set_paused(false);
    h.advance_seconds(0.25);
    EXPECT_NEAR(probe->value, c.moves_while_paused ? 75 : 50, 1e-3);
    // The tween still has part of its second left and would write to the probe during the next
    // case.
    tw->kill();
  }
}

TEST_F(TweenTest, PausePlayAndStop) {
  auto tw = probe->create_tween();
  // The fixed start makes the replay after stop() read 25 whatever value the stop left behind.
  tw->tween_property(probe, &Probe::value, 100, 1.0).from(0);
  h.advance_seconds(0.25);
  tw->pause();
  h.advance_seconds(0.5);
  EXPECT_NEAR(probe->value, 25, 1e-3);
  tw->play();
  h.advance_seconds(0.25);
  EXPECT_NEAR(probe->value, 50, 1e-3);
  // The value stays where it is; only the tween's own time goes back to the beginning.
  tw->stop();
  h.advance_seconds(0.25);
  EXPECT_NEAR(probe->value, 50, 1e-3);
  tw->play();  // from the beginning
  h.advance_seconds(0.25);
  EXPECT_NEAR(probe->value, 25, 1e-3);
}

TEST_F(TweenTest, SpeedScaleAndLoops) {
  auto tw = probe->create_tween();
  watch(tw);
  std::vector<int> loops;
  tw->loop_finished.connect([&](int n) { loops.push_back(n); });
  // At double speed a loop of 0.5 s takes 0.25 s, or 15 frames, so three end in frame 45. After 6
  // frames the step is at 0.2 of 0.5 s, which gives 10 * 0.4 = 4.
  tw->set_loops(3)->set_speed_scale(2.0);
  tw->tween_property(probe, &Probe::value, 10, 0.5).from(0);
  tw->tween_callback(probe, &Probe::mark);
  h.advance_frames(6);  // 0.1 s runs 0.2 s of the step
  EXPECT_NEAR(probe->value, 4, 1e-3);
  h.advance_frames(39);
  EXPECT_EQ(probe->marks, 3);
  EXPECT_EQ(loops, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(finished_frame, 45u);  // three loops of 0.25 s
  EXPECT_EQ(tw->get_loops_left(), 0);
}

TEST_F(TweenTest, EndlessLoopOfNoTimeIsStoppedWithAnError) {
  LogCapture log;
  auto tw = probe->create_tween();
  watch(tw);
  // Zero means no limit. A loop holding just a callback uses up no time and could repeat forever
  // within one frame, so the tween runs one pass, logs one error and becomes invalid without
  // sending finished.
  tw->set_loops(0);
  tw->tween_callback(probe, &Probe::mark);
  h.advance_frames(2);
  EXPECT_EQ(probe->marks, 1);
  EXPECT_FALSE(tw->is_valid());
  EXPECT_EQ(finished_count, 0);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(TweenTest, StepOnANullObjectLogsAndStillTakesItsTime) {
  LogCapture log;
  auto tw = tree().create_tween();
  watch(tw);
  Probe* none = nullptr;
  tw->tween_property(none, &Probe::get_value, &Probe::set_value, 1, 0.25);
  // The error comes when the step is added, before a frame has run. The step keeps its 0.25 s, so
  // the tween ends in frame 15.
  EXPECT_EQ(log.errors().size(), 1u);
  h.advance_seconds(0.25);
  EXPECT_EQ(finished_count, 1);
  EXPECT_EQ(finished_frame, 15u);
}

TEST_F(TweenTest, CustomStepRunsATweenWithoutATree) {
  auto tw = make_ref<Tween>();
  float seen = -1;
  tw->tween_method([&](float v) { seen = v; }, 0.f, 10.f, 1.0).set_trans(Transition::kLinear);
  // custom_step moves the tween by hand and returns true while there is time left; the call that
  // reaches the end returns false.
  EXPECT_TRUE(tw->custom_step(0.5));
  EXPECT_NEAR(seen, 5, 1e-4);
  EXPECT_FALSE(tw->custom_step(0.5));
  EXPECT_EQ(seen, 10);
  EXPECT_TRUE(tw->is_finished());
}

}  // namespace
}  // namespace engine

// The steps that find nodes below the scene, drag between nodes, hold, run a monkey confined to
// the scene and check that the app quits, on small fixture scenes; and their failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/input/input_injector.h"
#include "engine/testing/headless_tree.h"
#include "engine/testing/scenario_runner.h"
#include "engine/ui/control.h"
#include "support/temp_user_dir.h"

namespace engine::testing {
namespace {

// Records the touches that reach it, with the scene time of each.
class Pad : public Control {
 public:
  explicit Pad(std::string name) : Control(std::move(name)) { set_mouse_filter(kMouseFilterStop); }
  // The event's position is local to the pad; adding the global position gives scene coordinates,
  // which holds while nothing is scaled or rotated. Other kinds of event are accepted too, but
  // leave no record.
  void _gui_input(InputEvent& e) override {
    if (auto* t = e.as<InputEventScreenTouch>()) {
      touches.push_back({t->position + get_global_position(), t->pressed,
                         get_tree() ? get_tree()->get_time() : 0});
      // Runs after the touch is stored, so a callback that changes the scene or aborts comes too
      // late to lose the record.
      if (t->pressed && on_press) on_press();
    }
    accept_event();
  }
  struct Touch {
    Vector2 at;
    bool pressed;
    double time;
  };
  std::vector<Touch> touches;
  std::function<void()> on_press;
};

// A scene that leaves itself when its exit pad is pressed; the exit pad is declared to the
// monkey through an exit-rect provider.
class ExitScene : public Control {
 public:
  // Has no behaviour of its own: the test wires the exit pad. The type is what the exit-rect
  // provider tests for, so other scenes declare no exits.
  ExitScene() : Control("ExitScene") {}
};

// The order of the members matters: the dispatcher is built on the tree, so the tree must come
// first and is destroyed after it. One fixture can run several scenarios; the scene, the clock and
// the recorded touches carry over from one to the next.
struct StepFixture {
  testsupport::TempUserDir dir;
  HeadlessTree ht;
  InputDispatcher input{ht.tree()};
  ScenarioContext ctx;
  Control* scene = nullptr;

  explicit StepFixture(std::unique_ptr<Control> root = std::make_unique<Control>("Scene")) {
    ctx.tree = &ht.tree();
    ctx.file = "test.scn";
    root->set_position({0, 0});
    root->set_size({720, 1280});
    // The tree takes the ownership and the fixture keeps a plain pointer, which is good only as
    // long as the tree keeps the scene. The cast holds because a Control was passed in.
    scene = static_cast<Control*>(ht.tree().add_scene(std::move(root)));
  }
  template <typename T = Pad>
  T* pad(Node* parent, const std::string& name, Rect2 r) {
    auto* p = parent->add_child(std::make_unique<T>(name));
    p->set_position(r.position);
    p->set_size(r.size);
    return p;
  }
  Node* node(Node* parent, const std::string& name) {
    return parent->add_child(std::make_unique<Node>(name));
  }
  // Captures stderr around the run, and gtest allows one capture at a time, so a caller must not
  // have its own open. The code stays -1 if the run has not ended when the limit of 60 is reached,
  // which keeps that case apart from a pass (0) and a failed step (1).
  int run(const std::string& text, std::string* err_out = nullptr) {
    ScenarioRunner r;
    std::string err;
    EXPECT_TRUE(r.parse(text, &err)) << err;
    int code = -1;
    ::testing::internal::CaptureStderr();
    auto t = [&]() -> Task<> { code = co_await r.run(ctx); };
    Task<> task = t();
    ht.advance_until([&] { return task.done(); }, 60);
    std::string out = ::testing::internal::GetCapturedStderr();
    if (err_out) *err_out = out;
    return code;
  }
};

TEST(ScenarioPathTest, DoubleStarFindsTheShallowestNodeAndRefusesATie) {
  StepFixture f;
  // The tree is A/Inner/Target, B/Target/Leaf, A/Twin and B/Twin. A comes before B, so a search
  // that went down one branch at a time would meet the deeper Target first.
  Node* a = f.node(f.scene, "A");
  Node* b = f.node(f.scene, "B");
  Node* deep = f.node(f.node(a, "Inner"), "Target");
  Node* shallow = f.node(b, "Target");
  Node* leaf = f.node(shallow, "Leaf");
  f.node(a, "Twin");
  f.node(b, "Twin");

  EXPECT_EQ(f.ctx.find("**/Target"), shallow);  // depth 2 beats depth 3
  EXPECT_NE(f.ctx.find("**/Target"), deep);
  EXPECT_EQ(f.ctx.find("**/Target/Leaf"), leaf);
  EXPECT_EQ(f.ctx.find("**/Inner/Target"), deep);
  EXPECT_EQ(f.ctx.find("**/B"), b);

  auto twin = f.ctx.lookup("**/Twin");
  EXPECT_EQ(twin.node, nullptr);
  EXPECT_TRUE(twin.ambiguous);
  EXPECT_NE(twin.why.find("matches 2 nodes at depth 2: A/Twin B/Twin"), std::string::npos)
      << twin.why;
  auto none = f.ctx.lookup("**/Nowhere");
  EXPECT_FALSE(none.ambiguous);
  EXPECT_NE(none.why.find("no node named \"Nowhere\""), std::string::npos) << none.why;
  auto missing = f.ctx.lookup("A/Gone");
  EXPECT_NE(missing.why.find("A has no child \"Gone\" (its children: Inner, Twin)"),
            std::string::npos)
      << missing.why;

  // In a scenario: the failure names its line and the nodes that tie, and an ambiguous path
  // is not taken for a hidden node.
  std::string out;
  EXPECT_EQ(f.run("wait 0\nexpect-hidden **/Twin\n", &out), 1);
  EXPECT_NE(out.find("test.scn:2: FAILED: expect-hidden **/Twin"), std::string::npos) << out;
  EXPECT_NE(out.find("A/Twin B/Twin"), std::string::npos) << out;
  // No match at all counts as hidden, unlike the tie above.
  EXPECT_EQ(f.run("expect-hidden **/Nowhere\n"), 0);
}

TEST(ScenarioInputStepTest, DragNodeGoesCentreToCentreAndHoldKeepsThePress) {
  StepFixture f;
  Pad* field = f.pad(f.scene, "Field", Rect2({0, 0}, {720, 1280}));
  f.node(f.scene, "From");  // a plain node has no place on screen
  auto* from = f.pad<Control>(f.scene, "Start", Rect2({100, 100}, {40, 60}));
  auto* to = f.pad<Control>(f.scene, "End", Rect2({500, 900}, {100, 20}));
  // Both controls lie over the field; ignoring the mouse lets the touches through to it, where
  // they are recorded.
  from->set_mouse_filter(Control::kMouseFilterIgnore);
  to->set_mouse_filter(Control::kMouseFilterIgnore);

  ASSERT_EQ(f.run("drag-node Start **/End 0.2\n"), 0);
  ASSERT_GE(field->touches.size(), 2u);
  EXPECT_TRUE(field->touches.front().pressed);
  // The centre of Start is 100 + 40/2 = 120 by 100 + 60/2 = 130; that of End is 500 + 100/2 = 550
  // by 900 + 20/2 = 910.
  EXPECT_EQ(field->touches.front().at, Vector2(120, 130));
  EXPECT_FALSE(field->touches.back().pressed);
  EXPECT_EQ(field->touches.back().at, Vector2(550, 910));

  field->touches.clear();
  ASSERT_EQ(f.run("hold 300 400 0.75\n"), 0);
  ASSERT_EQ(field->touches.size(), 2u);
  EXPECT_TRUE(field->touches[0].pressed);
  EXPECT_EQ(field->touches[0].at, Vector2(300, 400));
  EXPECT_FALSE(field->touches[1].pressed);
  EXPECT_NEAR(field->touches[1].time - field->touches[0].time, 0.75, 0.05);

  std::string out;
  EXPECT_EQ(f.run("wait 0\ndrag-node Start From\n", &out), 1);
  EXPECT_NE(out.find("test.scn:2: FAILED"), std::string::npos) << out;
  EXPECT_NE(out.find("From has no place on screen"), std::string::npos) << out;
  // run() expects the text to parse, so the negative time has to be refused when the step runs,
  // not by the parser.
  EXPECT_EQ(f.run("hold 1 2 -1\n", &out), 1);
  EXPECT_NE(out.find("not a number of seconds: -1"), std::string::npos) << out;
}

TEST(ScenarioMonkeyStepTest, StaysOnTheSceneAndOffItsExits) {
  // The provider outlives this test, so the flag keeps a repeated run in the same process from
  // adding it twice. It captures nothing and looks the exit up from the scene it is given, so it
  // never holds on to a fixture.
  static bool registered = false;
  if (!registered) {
    registered = true;
    ScenarioRunner::add_exit_rect_provider([](Node* scene) {
      std::vector<Rect2> rects;
      if (dynamic_cast<ExitScene*>(scene))
        if (Node* exit = scene->get_node_or_null("Exit"))
          if (auto r = ScenarioRunner::rect_of(exit)) rects.push_back(*r);
      return rects;
    });
  }
  StepFixture f(std::make_unique<ExitScene>());
  Pad* field = f.pad(f.scene, "Field", Rect2({0, 0}, {720, 1280}));
  // Added after the field, so it lies on top of it: a touch in this quarter would land here and
  // change the scene, failing the checks below.
  Pad* exit = f.pad(f.scene, "Exit", Rect2({0, 0}, {360, 640}));  // a quarter of the screen
  exit->on_press = [&f] { f.ht.tree().add_scene(std::make_unique<Control>("Elsewhere")); };
  ASSERT_EQ(f.run("monkey 11 300\nexpect-hidden **/Nothing\n"), 0);
  EXPECT_TRUE(exit->touches.empty());
  // Without a lower bound, a monkey that sent nothing would pass the two other checks.
  EXPECT_GT(field->touches.size(), 100u);
  EXPECT_EQ(f.ht.tree().get_current_scene(), f.scene);

  // The same seed sends the same events.
  std::vector<Vector2> first;
  // Positions alone are compared, since the second run starts later on the same clock and its
  // times differ.
  for (auto& t : field->touches) first.push_back(t.at);
  field->touches.clear();
  ASSERT_EQ(f.run("monkey 11 300\n"), 0);
  std::vector<Vector2> second;
  for (auto& t : field->touches) second.push_back(t.at);
  EXPECT_EQ(first, second);
}

TEST(ScenarioMonkeyStepTest, LeavingTheSceneFailsWithTheSeedAndEvent) {
  StepFixture f;
  Pad* field = f.pad(f.scene, "Field", Rect2({0, 0}, {720, 1280}));
  // The first press that reaches the field changes the scene. The checks below leave the event
  // number open, because it depends on what the seed sends before that press.
  field->on_press = [&f] { f.ht.tree().add_scene(std::make_unique<Control>("Elsewhere")); };
  std::string out;
  EXPECT_EQ(f.run("wait 0\nmonkey 5 100\n", &out), 1);
  EXPECT_NE(out.find("test.scn:2: FAILED: monkey 5 100"), std::string::npos) << out;
  EXPECT_NE(out.find("the monkey left Scene at event"), std::string::npos) << out;
  EXPECT_NE(out.find("of seed 5; the scene is now Elsewhere"), std::string::npos) << out;
}

TEST(ScenarioMonkeyStepDeathTest, ACrashNamesTheSeedAndTheEvent) {
  // In this style the child process starts the test program anew and runs this test up to the
  // death statement, instead of going on from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto crash = [] {
    StepFixture f;
    Pad* field = f.pad(f.scene, "Field", Rect2({0, 0}, {720, 1280}));
    int presses = 0;
    field->on_press = [&presses] {
      // Aborting at the fourth press lets some events pass first, so the message must name an
      // event in the middle of the run. The pattern accepts any number, as events need not be
      // presses.
      if (++presses == 4) std::abort();
    };
    ScenarioRunner r;
    std::string err;
    r.parse("monkey 9 200\n", &err);
    auto t = [&]() -> Task<> { co_await r.run(f.ctx); };
    Task<> task = t();
    f.ht.advance_until([&] { return task.done(); }, 60);
  };
  EXPECT_DEATH(crash(), "monkey: failed at seed 9, event [0-9]+");
}

TEST(ScenarioQuitTest, AQuitBeforeTheLastStepFailsNamingTheFirstStepNotRun) {
  ScenarioRunner::register_step("app-quits",
                                {0, 0, false, [](ScenarioContext& ctx, const ScenarioStep&) {
                                   // The quit happens as the step is called, before its task is
                                   // made. The inner coroutine captures nothing, so it does not
                                   // matter that its closure is a temporary.
                                   ctx.tree->quit(0);
                                   return []() -> Task<bool> { co_return true; }();
                                 }});
  {
    StepFixture f;
    std::string out;
    EXPECT_EQ(f.run("wait 0.1\napp-quits\n# a comment\nwait 1\nexpect-hidden X\n", &out), 1);
    EXPECT_NE(out.find("test.scn:4: NOT RUN: wait 1"), std::string::npos) << out;
    EXPECT_NE(out.find("the app quit before this step"), std::string::npos) << out;
  }
  {
    StepFixture f;
    EXPECT_EQ(f.run("app-quits\nexpect-quit\n"), 0);
  }
  {
    StepFixture f;
    std::string out;
    EXPECT_EQ(f.run("wait 0.2\nexpect-quit 0.5\n", &out), 1);
    EXPECT_NE(out.find("test.scn:2: FAILED: expect-quit 0.5"), std::string::npos) << out;
    EXPECT_NE(out.find("did not quit within 0.5 s; the scene is Scene"), std::string::npos) << out;
  }
  {
    // The app's own loop stops at a quit, inside a step: what it reports after the loop.
    StepFixture f;
    ScenarioRunner r;
    std::string err;
    ASSERT_TRUE(r.parse("wait 5\nexpect-hidden X\n", &err));
    Task<int> run = r.run(f.ctx);
    // One second into a wait of five, the run is suspended inside its first step. A quit now turns
    // the app's code 0 into 1 and names the step after the wait.
    f.ht.advance_seconds(1);
    ASSERT_FALSE(run.done());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ScenarioRunner::after_app_quit(f.ctx, 0), 1);
    std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("test.scn:2: NOT RUN: expect-hidden X"), std::string::npos) << out;
    // One second and five more pass the end of the wait, so the remaining step runs and the task
    // finishes.
    f.ht.advance_seconds(5);
    ASSERT_TRUE(run.done());
    EXPECT_EQ(ScenarioRunner::after_app_quit(f.ctx, 3), 3);  // a run that ended: the app's code
  }
}

}  // namespace
}  // namespace engine::testing

/*
 * Steps a SceneTree by hand with chosen deltas and checks what its nodes, timers, signals and
 * hooks saw. Probe nodes write their enter, ready and exit callbacks to a Journal and count their
 * frame and fixed steps, so a test can compare exact orders and totals after each step. The tree
 * owns its nodes, and the raw pointers kept by the tests are valid only until the node is freed.
 * Time advances only through step(), which makes the expected frame numbers exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

namespace engine {
namespace {

// Records every callback with the node's name, in order.
struct Journal {
  std::vector<std::string> lines;
};

// The journal is borrowed, and leaving the tree writes through it. The step overrides do not call
// the base versions, which keeps the node in the walk; BaseSteps below shows the opposite case.
class Probe : public Node {
 public:
  Probe(std::string name, Journal* j) : Node(std::move(name)), _j(j) {}
  void _enter_tree() override { _j->lines.push_back("enter " + get_name()); }
  void _ready() override { _j->lines.push_back("ready " + get_name()); }
  void _exit_tree() override { _j->lines.push_back("exit " + get_name()); }
  void _process(double) override { ++frames; }
  void _physics_process(double) override { ++physics_frames; }
  int frames = 0;
  int physics_frames = 0;

 private:
  Journal* _j;
};

// Entering goes parent first, with node_added after each node's own enter callback. Ready goes
// children first, so a node can rely on its whole subtree being ready.
TEST(TreeTest, EnterReadyExitOrderWithNodeAdded) {
  Journal j;  // outlives the tree, whose teardown still writes to it
  SceneTree tree;
  tree.node_added.connect([&](Node* n) { j.lines.push_back("added " + n->get_name()); });
  tree.node_removed.connect([&](Node* n) { j.lines.push_back("removed " + n->get_name()); });

  // The subtree is built while detached, so no callback runs until add_scene takes it.
  auto a = std::make_unique<Probe>("a", &j);
  auto* b = a->add_new_child<Probe>("b", &j);
  b->add_new_child<Probe>("c", &j);
  a->add_new_child<Probe>("d", &j);
  Node* a_raw = tree.add_scene(std::move(a));

  EXPECT_EQ(j.lines, (std::vector<std::string>{"enter a", "added a", "enter b", "added b",
                                               "enter c", "added c", "enter d", "added d",
                                               "ready c", "ready b", "ready d", "ready a"}));
  j.lines.clear();
  // Removal hands ownership back, which keeps the same nodes alive for the second entry below. The
  // exit order is the exact reverse of the enter order.
  auto removed = tree.get_root()->remove_child(a_raw);
  EXPECT_EQ(j.lines, (std::vector<std::string>{"exit d", "removed d", "exit c", "removed c",
                                               "exit b", "removed b", "exit a", "removed a"}));
  // Ready runs once: entering again does not repeat it.
  j.lines.clear();
  tree.add_scene(std::move(removed));
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "ready a"), 0);
}

TEST(TreeTest, QueueFreeWaitsForTheEndOfTheFrameAndDeferredRunsFirst) {
  Journal j;  // outlives the tree, whose teardown still writes to it
  SceneTree tree;
  auto* n = tree.get_root()->add_new_child<Probe>("n", &j);
  // The weak handle can be asked after the node is gone, when n itself dangles.
  Weak<Node> w = n;
  bool deferred_saw_alive = false;
  // Freeing is requested before the deferred call is queued, so the call sees a live node because
  // of the phase order in step() and not because it was queued first.
  n->queue_free();
  tree.call_deferred([&] { deferred_saw_alive = w.is_valid(); });
  EXPECT_TRUE(w.is_valid());
  tree.step(1.0 / 60);
  EXPECT_TRUE(deferred_saw_alive);
  EXPECT_FALSE(w.is_valid());
}

TEST(TreeTest, DeferredCallOfAFreedOwnerIsSkipped) {
  SceneTree tree;
  auto* n = tree.get_root()->add_new_child<Node>("n");
  bool ran = false;
  // The second argument ties the call to n; once n is gone, the queued call is dropped.
  tree.call_deferred([&] { ran = true; }, n);
  // reset() destroys the node right away, before step() gets to the deferred calls.
  tree.get_root()->remove_child(n).reset();
  tree.step(1.0 / 60);
  EXPECT_FALSE(ran);
}

TEST(TreeTest, PauseStopsPausableNodesOnly) {
  struct Case {
    ProcessMode mode;
    bool runs_unpaused;
    bool runs_paused;
  } cases[] = {{ProcessMode::kInherit, true, false},
               {ProcessMode::kPausable, true, false},
               {ProcessMode::kAlways, true, true},
               {ProcessMode::kWhenPaused, false, true},
               {ProcessMode::kDisabled, false, false}};
  for (auto& c : cases) {
    Journal j;
    SceneTree tree;
    auto* parent = tree.get_root()->add_new_child<Node>("parent");
    auto* p = parent->add_new_child<Probe>("p", &j);
    auto* child = p->add_new_child<Probe>("child", &j);  // inherits from p
    // Only p gets the mode. Its child stays on inherit and has to follow p in each row.
    p->set_process_mode(c.mode);
    tree.step(1.0 / 60);
    EXPECT_EQ(p->frames, c.runs_unpaused ? 1 : 0) << int(c.mode);
    EXPECT_EQ(child->frames, p->frames);
    tree.set_paused(true);
    tree.step(1.0 / 60);
    // Subtracts the frame from the unpaused step, leaving only the paused one: kAlways gives 2 - 1
    // = 1, kWhenPaused gives 1 - 0 = 1.
    EXPECT_EQ(p->frames - (c.runs_unpaused ? 1 : 0), c.runs_paused ? 1 : 0) << int(c.mode);
    EXPECT_EQ(p->can_process(), c.runs_paused);
  }
}

// Steps that fall back on the base ones: counted, then left out of the walk.
class BaseSteps : public Node {
 public:
  using Node::Node;
  void _process(double delta) override {
    ++frames;
    // Reaching the base step is what takes the node out of later walks, so the counter stops at 1.
    Node::_process(delta);
  }
  void _physics_process(double delta) override {
    ++physics_frames;
    Node::_physics_process(delta);
  }
  int frames = 0, physics_frames = 0;
};

// Leaving the walk must apply to the node alone: a probe three levels below a quiet node still
// gets each step.
TEST(TreeTest, NodesWithoutStepsLeaveTheWalkAndStepsBelowThemStillRun) {
  Journal j;
  SceneTree tree;
  auto* quiet = tree.get_root()->add_new_child<BaseSteps>("quiet");
  // The chained call returns the inner node, so plain points at "plainer".
  auto* plain = quiet->add_new_child<Node>("plain")->add_new_child<Node>("plainer");
  auto* probe = plain->add_new_child<Probe>("probe", &j);
  auto frame = [&] { tree.step(1.0 / 60); };
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(quiet->frames, 1);
  EXPECT_EQ(quiet->physics_frames, 1);
  EXPECT_EQ(probe->frames, 3);
  EXPECT_EQ(probe->physics_frames, 3);

  // Switched off and on, moved away and back, and a newcomer under the quiet nodes.
  probe->set_process(false);
  frame();
  EXPECT_EQ(probe->frames, 3);
  probe->set_process(true);
  frame();
  EXPECT_EQ(probe->frames, 4);
  // The probe stays alive in owned, so its counter can be read while it is outside the tree.
  auto owned = plain->remove_child(probe);
  frame();
  EXPECT_EQ(probe->frames, 4);
  plain->add_child(std::move(owned));
  auto* late = plain->add_new_child<Probe>("late", &j);
  frame();
  EXPECT_EQ(probe->frames, 5);
  EXPECT_EQ(late->frames, 1);
  EXPECT_EQ(quiet->frames, 1);
  // A base step switched off and on again stays out: there is still nothing to call.
  quiet->set_process(false);
  quiet->set_process(true);
  frame();
  EXPECT_EQ(quiet->frames, 1);
}

// A frame of 1/30 s holds two fixed steps of 1/60 s, so 30 frames give 60. At half scale 60 frames
// of 1/60 s add 0.5 s, which is 30 more steps, and the total time is 1 + 0.5 = 1.5 s.
TEST(TreeTest, FixedStepsFollowTheAccumulatorAndTimeScale) {
  Journal j;  // outlives the tree, whose teardown still writes to it
  SceneTree tree;
  auto* p = tree.get_root()->add_new_child<Probe>("p", &j);
  for (int i = 0; i < 30; ++i) tree.step(1.0 / 30);  // 1 s at 30 fps
  EXPECT_EQ(p->physics_frames, 60);
  EXPECT_EQ(p->frames, 30);
  tree.set_time_scale(0.5);
  for (int i = 0; i < 60; ++i) tree.step(1.0 / 60);  // 1 s real, 0.5 s scaled
  EXPECT_EQ(p->physics_frames, 90);
  EXPECT_NEAR(tree.get_time(), 1.5, 1e-9);
}

TEST(TimerTest, HalfSecondTimerFiresOnThe30thFrame) {
  SceneTree tree;
  int fired_at = -1;
  auto t = tree.create_timer(0.5);
  // The frame number is read inside the callback, where the counter already includes the running
  // step: 0.5 s at 1/60 s is frame 30.
  t->timeout.connect([&] { fired_at = int(tree.get_frame()); });
  for (int i = 0; i < 40; ++i) tree.step(1.0 / 60);
  EXPECT_EQ(fired_at, 30);
}

TEST(TimerTest, TreeTimersRunWhilePausedUnlessAskedNot) {
  SceneTree tree;
  tree.set_paused(true);
  bool a = false, b = false;
  tree.create_timer(0.1)->timeout.connect([&] { a = true; });
  tree.create_timer(0.1, false)->timeout.connect([&] { b = true; });
  // 0.1 s is 6 frames, so 12 leave a clear margin in both halves of the test.
  for (int i = 0; i < 12; ++i) tree.step(1.0 / 60);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  tree.set_paused(false);
  for (int i = 0; i < 12; ++i) tree.step(1.0 / 60);
  EXPECT_TRUE(b);
}

TEST(TreeTest, PauseChangedTellsEachRealChange) {
  SceneTree tree;
  std::vector<bool> seen;
  tree.pause_changed.connect([&](bool paused) { seen.push_back(paused); });
  tree.set_paused(false);  // no change
  tree.set_paused(true);
  tree.set_paused(true);
  tree.set_paused(false);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// 0.25 s is 15 frames of 1/60 s, so the fourth period ends on frame 60.
TEST(TimerTest, RepeatingTimerNodeKeepsItsRhythm) {
  SceneTree tree;
  auto* t = tree.get_root()->add_new_child<Timer>(0.25, false);
  std::vector<uint64_t> frames;
  t->timeout.connect([&] { frames.push_back(tree.get_frame()); });
  t->start();
  for (int i = 0; i < 61; ++i) tree.step(1.0 / 60);
  EXPECT_EQ(frames, (std::vector<uint64_t>{15, 30, 45, 60}));
}

TEST(TreeTest, GroupsAndPaths) {
  SceneTree tree;
  auto* a = tree.get_root()->add_new_child<Node>("a");
  auto* b = a->add_new_child<Node>("b");
  auto* c = b->add_new_child<Node>("c");
  // c joins the group before a, yet the lookup below lists a first: the result follows tree order,
  // not joining order.
  c->add_to_group("g");
  a->add_to_group("g");
  EXPECT_EQ(a->get_node_or_null("b/c"), c);
  // The first ".." leads from c to b and the second to a. A leading slash, as in the next lookup,
  // starts from the top of the tree instead.
  EXPECT_EQ(c->get_node_or_null("../.."), a);
  EXPECT_EQ(c->get_node_or_null("/root/a/b"), b);
  EXPECT_EQ(a->get_node_or_null("b/x"), nullptr);
  EXPECT_EQ(tree.get_nodes_in_group("g"), (std::vector<Node*>{a, c}));
  EXPECT_EQ(c->get_path(), "/root/a/b/c");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(TreeTest, PhaseHookRemovedWhileRunningIsSafeAndOthersStillRun) {
  SceneTree tree;
  int a = 0, b = 0;
  // Declared ahead of the hook and captured by reference, because the id is known only after
  // add_phase_hook returns. The hook first runs in step(), when the id is set.
  int id_a = 0;
  id_a = tree.add_phase_hook(TreePhase::kLayout, [&](double) {
    ++a;
    tree.remove_phase_hook(id_a);
  });
  tree.add_phase_hook(TreePhase::kLayout, [&](double) { ++b; });
  tree.step(1.0 / 60);
  tree.step(1.0 / 60);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
}  // namespace engine

/*
 * Checks how coroutine tasks start, wait, finish and get cancelled, using signals, timers and
 * frames to wake them. A task runs on the caller's stack up to its first wait, and emit resumes
 * its waiters before it returns, so expectations can follow at once. Tasks belong to a scope;
 * cancelling it, or freeing the node or signal they depend on, destroys the suspended chain, and a
 * ScopeGuard in the body shows that its locals were cleaned up.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// s is held by reference across the wait and must outlive it, while base is copied into the
// coroutine frame.
Task<int> add_later(Signal<int>& s, int base) {
  int v = co_await s;
  co_return base + v;
}

TEST(TaskTest, EagerStartRunsToTheFirstSuspension) {
  std::vector<std::string> log;
  auto f = [&]() -> Task<> {
    log.push_back("in");
    co_return;
  };
  Task<> t = f();
  EXPECT_TRUE(t.done());
  EXPECT_EQ(log, (std::vector<std::string>{"in"}));
}

TEST(TaskTest, AwaitingATaskGetsItsResult) {
  Signal<int> s;
  int out = 0;
  auto outer = [&]() -> Task<> { out = co_await add_later(s, 10); };
  Task<> t = outer();
  EXPECT_FALSE(t.done());
  // Resumes add_later with 5; its co_return of 15 then resumes outer, all before emit returns.
  s.emit(5);
  EXPECT_TRUE(t.done());
  EXPECT_EQ(out, 15);
}

TEST(TaskTest, SignalAwaitedTwiceWakesOnTwoEmissions) {
  Signal<std::string, int> s;
  std::vector<std::string> got;
  // f stays a named variable because the coroutine reads its captures through the closure object,
  // which must live until the last resume.
  auto f = [&]() -> Task<> {
    auto [a, x] = co_await s;
    got.push_back(a + std::to_string(x));
    auto [b, y] = co_await s;
    got.push_back(b + std::to_string(y));
  };
  f().detach();
  s.emit("a", 1);
  EXPECT_EQ(got.size(), 1u);  // the second wait started during the first emission: not woken by it
  s.emit("b", 2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "b2"}));
}

class Waiter : public Node {
 public:
  Task<> wait_then_mark(bool* resumed, bool* guard_ran) {
    ScopeGuard g([guard_ran] { *guard_ran = true; });
    co_await get_tree()->create_timer(0.2);
    *resumed = true;
  }
};

TEST(TaskTest, CoroutineOfAFreedNodeNeverResumesButItsGuardRuns) {
  SceneTree tree;
  auto* w = tree.get_root()->add_new_child<Waiter>();
  bool resumed = false, guard = false;
  w->wait_then_mark(&resumed, &guard).detach();
  w->queue_free();
  tree.step(kFrame);
  EXPECT_TRUE(guard);
  // 30 frames of 1/60 s are 0.5 s, well past the 0.2 s timer, so a surviving task would have been
  // resumed.
  for (int i = 0; i < 30; ++i) tree.step(kFrame);
  EXPECT_FALSE(resumed);
}

TEST(TaskTest, AwaitedSignalsOwnerFreedEndsTheWaitersChain) {
  SceneTree tree;
  auto* n = tree.get_root()->add_new_child<Node>("n");
  bool inner_guard = false, outer_resumed = false, outer_guard = false;
  auto inner = [&](Node* node) -> Task<> {
    ScopeGuard g([&] { inner_guard = true; });
    co_await node->tree_exited;  // emitted while exiting, then the node is gone
    co_await node->ready;        // never emitted again: the node is freed
  };
  auto outer = [&]() -> Task<> {
    ScopeGuard g([&] { outer_guard = true; });
    co_await inner(n);
    outer_resumed = true;
  };
  // Spawned in the tree's scope, not the node's, so what ends the chain is the loss of the awaited
  // signal, not the cancelling of a node's scope.
  spawn(tree.task_scope(), outer).detach();
  n->queue_free();
  tree.step(kFrame);
  EXPECT_TRUE(inner_guard);
  EXPECT_TRUE(outer_guard);
  EXPECT_FALSE(outer_resumed);
}

TEST(TaskTest, CancellingAScopeDestroysItsTasksAndRunsGuards) {
  SceneTree tree;
  TaskScope scope;
  Signal<> never;
  int guards = 0;
  bool resumed = false;
  auto f = [&]() -> Task<> {
    ScopeGuard g([&] { ++guards; });
    co_await never;
    resumed = true;
  };
  spawn(scope, f).detach();
  spawn(scope, f).detach();
  EXPECT_EQ(scope.size(), 2);
  scope.cancel();
  EXPECT_EQ(guards, 2);
  EXPECT_TRUE(scope.empty());
  never.emit();
  EXPECT_FALSE(resumed);
}

TEST(TaskTest, CancelFromInsideTheRunningTaskIsDeferredUntilItSuspends) {
  SceneTree tree;
  TaskScope scope;
  Signal<> go;
  bool after_cancel = false, resumed_again = false, guard = false;
  auto f = [&]() -> Task<> {
    ScopeGuard g([&] { guard = true; });
    co_await go;
    scope.cancel();  // ends this very task: it runs on until it suspends, then dies
    after_cancel = true;
    co_await go;
    resumed_again = true;
  };
  spawn(scope, f).detach();
  go.emit();
  EXPECT_TRUE(after_cancel);
  // Already true when the first emit returns: the cancelled task dies at its second co_await, not
  // at the next emission.
  EXPECT_TRUE(guard);
  go.emit();
  EXPECT_FALSE(resumed_again);
}

TEST(TaskTest, ChildCoroutineInheritsTheStartingTasksScope) {
  SceneTree tree;
  TaskScope scope;
  Signal<> never;
  bool child_guard = false;
  auto child = [&]() -> Task<> {
    ScopeGuard g([&] { child_guard = true; });
    co_await never;
  };
  auto parent = [&]() -> Task<> {
    child().detach();  // fire and forget, in the parent's scope
    co_return;
  };
  spawn(scope, parent).detach();
  // The finished parent has left the scope; the one task counted is the detached child.
  EXPECT_EQ(scope.size(), 1);
  scope.cancel();
  EXPECT_TRUE(child_guard);
}

TEST(TaskTest, AsyncHookAcceptsPlainAndCoroutineCallables) {
  SceneTree tree;
  std::vector<std::string> log;
  AsyncHook<int> plain = [&](int v) { log.push_back("plain " + std::to_string(v)); };
  Signal<> go;
  AsyncHook<int> coro = [&](int v) -> Task<> {
    co_await go;
    log.push_back("coro " + std::to_string(v));
  };
  AsyncHook<int> empty;
  auto f = [&]() -> Task<> {
    co_await plain(1);
    // Awaiting an unset hook completes at once, so coro is reached in the same run.
    co_await empty(2);
    co_await coro(3);
    log.push_back("end");
  };
  Task<> t = f();
  EXPECT_EQ(log, (std::vector<std::string>{"plain 1"}));
  go.emit();
  EXPECT_EQ(log, (std::vector<std::string>{"plain 1", "coro 3", "end"}));
}

TEST(TaskTest, NextFrameAndPhysicsFrameAwaitables) {
  SceneTree tree;
  std::vector<uint64_t> frames;
  auto f = [&]() -> Task<> {
    co_await tree.process_frame;
    frames.push_back(tree.get_frame());
    co_await tree.physics_frame;
    frames.push_back(tree.get_frame());
    co_await tree.process_frame;
    frames.push_back(tree.get_frame());
  };
  f().detach();
  for (int i = 0; i < 4; ++i) tree.step(kFrame);
  // The wait for physics_frame starts in step 1 and ends in step 2; process_frame follows within
  // that same step, so 2 appears twice.
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 2}));
}

TEST(TaskTest, DroppedTaskHandleLetsItFinish) {
  SceneTree tree;
  bool done = false;
  auto f = [&]() -> Task<> {
    co_await tree.create_timer(0.1);
    done = true;
  };
  { Task<> t = f(); }  // dropped: runs on in its scope
  // Seven frames are about 0.117 s; six would land on 0.1 s itself, where rounding could decide.
  for (int i = 0; i < 7; ++i) tree.step(kFrame);
  EXPECT_TRUE(done);
  EXPECT_TRUE(tree.task_scope().empty());
}

}  // namespace
}  // namespace engine

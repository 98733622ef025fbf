// Cancelled tasks stay cancelled: whatever point of their run the cancel comes from, nothing in
// a cancelled chain is resumed, and a freed subtree's tasks end before its members go away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(TaskPromisesTest, ATaskCancellingItsScopeBeforeItsFirstSuspensionIsNeverResumed) {
  SceneTree tree;
  TaskScope scope;
  Signal<> go;
  bool reached_wait = false, resumed = false, guard = false;
  auto f = [&]() -> Task<> {
    ScopeGuard g([&] { guard = true; });
    scope.cancel();  // still in its first run: it dies at its first suspension
    reached_wait = true;
    co_await go;
    resumed = true;
  };
  spawn(scope, f).detach();
  EXPECT_TRUE(reached_wait);
  go.emit();
  EXPECT_FALSE(resumed);
  tree.step(kFrame);
  go.emit();
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(guard);
}

TEST(TaskPromisesTest, AChildThatCancelsTheScopeAndReturnsDoesNotResumeItsParent) {
  SceneTree tree;
  TaskScope scope;
  Signal<> go;
  bool child_returned = false, parent_resumed = false, parent_guard = false;
  auto child = [&]() -> Task<> {
    co_await go;
    scope.cancel();
    child_returned = true;
  };
  auto parent = [&]() -> Task<> {
    ScopeGuard g([&] { parent_guard = true; });
    co_await child();
    parent_resumed = true;
  };
  spawn(scope, parent).detach();
  go.emit();
  EXPECT_TRUE(child_returned);
  EXPECT_FALSE(parent_resumed);
  EXPECT_TRUE(parent_guard);
  tree.step(kFrame);
  EXPECT_FALSE(parent_resumed);
}

// Writes to a log that outlives it when it is destroyed.
class Holder : public Node {
 public:
  Holder(std::string name, std::vector<std::string>* log) : Node(name), _log(log) {}
  ~Holder() override { _log->push_back(get_name() + " destroyed"); }
  Task<> wait_forever(Signal<>& never) {
    ScopeGuard g([this] { _log->push_back(get_name() + " task ended"); });
    co_await never;
  }

 private:
  std::vector<std::string>* _log;
};

TEST(TaskPromisesTest, AFreedSubtreesTasksEndBeforeAnyOfItIsDestroyed) {
  SceneTree tree;
  Signal<> never;
  std::vector<std::string> log;
  auto* top = tree.get_root()->add_child(std::make_unique<Holder>("top", &log));
  auto* inner = top->add_child(std::make_unique<Holder>("inner", &log));
  top->wait_forever(never).detach();
  inner->wait_forever(never).detach();
  top->queue_free();
  tree.step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"top task ended", "inner task ended", "top destroyed",
                                           "inner destroyed"}));
}

}  // namespace
}  // namespace engine

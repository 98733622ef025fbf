/*
 * Runs jobs on a WorkerPool and checks on which thread, and whether, their results arrive. The
 * work runs on a pool thread, but its result callback waits until the test's own thread drains the
 * main queue or steps the tree. Tests therefore call wait_idle to finish the work and then drain
 * to deliver, or poll with pump_until. The callbacks write to locals by reference, so those locals
 * must outlive the delivery.
 */
#include "engine/os/worker_pool.h"

#include <gtest/gtest.h>

#include <chrono>

#include <optional>
#include "engine/core/main_queue.h"
#include "engine/core/scene_tree.h"

namespace engine {

namespace {

// Drains the main queue until `done` holds or a second passes.
template <typename F>
bool pump_until(F done) {
  // Five seconds on the steady clock, which changes to the system time do not move. The condition
  // is tested before the deadline, so one that already holds returns true without a drain.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    drain_main_queue();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

TEST(WorkerPoolTest, ResultArrivesOnTheMainLoop) {
  // Clears what earlier tests may have left in the shared queue, so the later drain delivers this
  // job's result.
  drain_main_queue();
  WorkerPool pool(2);
  const auto main_id = std::this_thread::get_id();
  std::thread::id work_thread;
  std::thread::id done_thread;
  int result = 0;
  pool.run(
      [&](const CancelToken&) {
        work_thread = std::this_thread::get_id();
        return 6 * 7;
      },
      [&](int value) {
        done_thread = std::this_thread::get_id();
        result = value;
      });
  // Once this returns the work has run, so work_thread can be read without a lock.
  pool.wait_idle();
  // Finished on the worker, but not delivered until the main loop runs its posted work.
  EXPECT_NE(work_thread, main_id);
  EXPECT_EQ(result, 0);
  drain_main_queue();
  EXPECT_EQ(result, 42);
  EXPECT_EQ(done_thread, main_id);
}

TEST(WorkerPoolTest, MoveOnlyResultsAndVoidWork) {
  WorkerPool pool(1);
  std::unique_ptr<std::string> got;
  bool void_done = false;
  // A unique_ptr cannot be copied, so this builds only if the result is moved all the way to the
  // callback.
  pool.run([](const CancelToken&) { return std::make_unique<std::string>("grid"); },
           [&](std::unique_ptr<std::string> s) { got = std::move(s); });
  pool.run([](const CancelToken&) {}, [&] { void_done = true; });
  ASSERT_TRUE(pump_until([&] { return got && void_done; }));
  EXPECT_EQ(*got, "grid");
}

TEST(WorkerPoolTest, CancelledJobOrFreedOwnerGetsNoResult) {
  WorkerPool pool(1);
  std::atomic<bool> saw_cancel{false};
  std::atomic<bool> started{false};
  bool delivered_cancelled = false;
  WorkerJob job = pool.run(
      [&](const CancelToken& token) {
        // The test cancels only after this is set. A job cancelled while still queued might never
        // reach the line that sets saw_cancel.
        started = true;
        while (!token.is_cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        saw_cancel = true;
        return 1;
      },
      [&](int) { delivered_cancelled = true; });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job.cancel();
  pool.wait_idle();
  EXPECT_TRUE(saw_cancel);

  bool delivered_to_freed = false;
  auto owner = std::make_unique<Object>();
  pool.run([](const CancelToken&) { return 2; }, [&](int) { delivered_to_freed = true; },
           owner.get());
  pool.wait_idle();
  // The owner dies after the work has finished but before the drain, so the callback must be
  // dropped at delivery.
  owner.reset();
  drain_main_queue();
  EXPECT_FALSE(delivered_cancelled);
  EXPECT_FALSE(delivered_to_freed);
}

TEST(WorkerPoolTest, FailingWorkIsLoggedAndThePoolGoesOn) {
  WorkerPool pool(1);
  LogCapture log;
  int after = 0;
  // With one thread, the second job can run only if that thread survives the exception. A callback
  // from the failed job would set -1, end the wait and fail the comparison with 5.
  pool.run([](const CancelToken&) -> int { throw std::runtime_error("bad seed"); },
           [&](int) { after = -1; });
  pool.run([](const CancelToken&) { return 5; }, [&](int v) { after = v; });
  ASSERT_TRUE(pump_until([&] { return after != 0; }));
  EXPECT_EQ(after, 5);
  EXPECT_TRUE(log.contains("bad seed"));
}

TEST(WorkerPoolTest, DestroyingThePoolStopsRunningAndQueuedJobs) {
  std::atomic<int> runs{0};
  {
    // The first job holds the only thread until it is cancelled, so the other two are still queued
    // when the destructor runs and the count stays at 1.
    WorkerPool pool(1);
    for (int i = 0; i < 3; ++i) {
      pool.run(
          [&](const CancelToken& token) {
            ++runs;
            while (!token.is_cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          },
          [] {});
    }
    while (runs == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }  // must not hang on the job that waits for its cancel flag
  EXPECT_EQ(runs, 1);
  drain_main_queue();
}

}  // namespace engine

namespace engine {

namespace {
Task<> generate(WorkerPool* pool, int seed, std::optional<int>* out, bool* cleaned) {
  // Runs whenever the coroutine frame goes away, at its normal end or on cancel, so cleaned shows
  // both.
  ScopeGuard guard([cleaned] { *cleaned = true; });
  int value = co_await pool->run_async([seed](const CancelToken&) { return seed * 2; });
  *out = value;
}
}  // namespace

TEST(WorkerPoolTest, AwaitedWorkResumesOnTheMainLoop) {
  SceneTree tree;
  WorkerPool pool(1);
  std::optional<int> got;
  bool cleaned = false;
  Task<> t = generate(&pool, 21, &got, &cleaned);
  pool.wait_idle();
  EXPECT_FALSE(got);  // the frame has not run yet
  tree.step(1.0 / 60);
  EXPECT_EQ(got, 42);
  EXPECT_TRUE(t.done());

  // A task ended while its work runs is never resumed.
  std::optional<int> late;
  bool late_cleaned = false;
  {
    Task<> dropped = generate(&pool, 5, &late, &late_cleaned);
    dropped.cancel();
  }
  EXPECT_TRUE(late_cleaned);
  // Lets the abandoned work finish and gives the tree a chance to resume the task. Without both,
  // late would be empty simply because it was too early.
  pool.wait_idle();
  tree.step(1.0 / 60);
  EXPECT_FALSE(late);
}

}  // namespace engine

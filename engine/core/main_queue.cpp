/*
 * Keeps a mutex-guarded list of callables, which drain_main_queue takes out as one batch and runs
 * in posting order.
 */
#include "engine/core/main_queue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;
}  // namespace

void post_to_main(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_queue.push_back(std::move(fn));
}

int drain_main_queue() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Swapped out so that callables run unlocked and may post again; such posts wait for the next
    // drain.
    batch.swap(g_queue);
  }
  for (auto& fn : batch) fn();
  return int(batch.size());
}

}  // namespace engine

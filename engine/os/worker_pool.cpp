/*
 * Runs submitted functions on a fixed set of threads, taken in the order they were queued. One
 * mutex guards the queue, the tokens of running jobs, the busy count and the stop flag, but a
 * job's function runs with it released, so a job may submit more work. submit wakes one worker,
 * and a worker that finishes a job wakes those waiting in wait_idle.
 */
#include "engine/os/worker_pool.h"

#include <exception>

namespace engine {

WorkerPool::WorkerPool(int thread_count) {
  if (thread_count < 1) thread_count = 1;
  _threads.reserve(size_t(thread_count));
  for (int i = 0; i < thread_count; ++i) _threads.emplace_back([this] { worker_loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _stopping = true;
    // Queued jobs will not run, so the cancelled token is the one sign their handles get.
    for (auto& job : _queue) job.token.cancel();
    _queue.clear();
    for (auto& token : _running) token.cancel();
  }
  _wake.notify_all();
  for (auto& t : _threads) t.join();
}

WorkerPool& WorkerPool::shared() {
  static WorkerPool pool(1);
  return pool;
}

void WorkerPool::submit(std::function<void()> fn, CancelToken token) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_stopping) {
      token.cancel();
      return;
    }
    _queue.push_back(Job{std::move(fn), std::move(token)});
  }
  _wake.notify_one();
}

int WorkerPool::pending() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return int(_queue.size()) + _busy;
}

void WorkerPool::wait_idle() {
  std::unique_lock<std::mutex> lock(_mutex);
  _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

void WorkerPool::worker_loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
      // Tested before the queue is read, so stopping wins over work still waiting.
      if (_stopping) return;
      job = std::move(_queue.front());
      _queue.pop_front();
      ++_busy;
      // The copy shares the job's flag, which lets the destructor cancel a job already being run.
      _running.push_back(job.token);
    }
    if (!job.token.is_cancelled()) {
      try {
        job.fn();
      } catch (const std::exception& e) {
        log_error("Worker job failed: %s", e.what());
      } catch (...) {
        log_error("Worker job failed with an unknown error");
      }
    }
    {
      std::lock_guard<std::mutex> lock(_mutex);
      --_busy;
      // Tokens share their flag, so any copy with the same flag identifies the job.
      for (size_t i = 0; i < _running.size(); ++i) {
        if (_running[i].same_as(job.token)) {
          _running.erase(_running.begin() + long(i));
          break;
        }
      }
    }
    _idle.notify_all();
  }
}

}  // namespace engine

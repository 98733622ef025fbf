#pragma once
// Worker threads for long computations (a puzzle generator). The work runs on a worker; its
// result is posted back and handed to the callback on the main loop, unless the job was cancelled
// or its owner freed by then.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {

template <typename R>
class WorkerAwaiter;

// What a job's work reads to stop early. Copies share the flag.
class CancelToken {
 public:
  CancelToken() : _flag(std::make_shared<std::atomic<bool>>(false)) {}
  bool is_cancelled() const { return _flag->load(std::memory_order_relaxed); }
  void cancel() const { _flag->store(true, std::memory_order_relaxed); }
  bool same_as(const CancelToken& o) const { return _flag == o._flag; }

 private:
  std::shared_ptr<std::atomic<bool>> _flag;
};

// A handle to a submitted job; dropping it does not cancel the job.
class WorkerJob {
 public:
  WorkerJob() = default;
  explicit WorkerJob(CancelToken token) : _token(std::move(token)), _valid(true) {}
  // The work sees the flag; the result, if any, is not delivered.
  void cancel() const {
    if (_valid) _token.cancel();
  }
  bool is_cancelled() const { return _valid && _token.is_cancelled(); }
  bool valid() const { return _valid; }

 private:
  CancelToken _token;
  bool _valid = false;
};

class WorkerPool {
 public:
  explicit WorkerPool(int thread_count = 1);
  // Cancels queued and running jobs and joins the threads (a running job finishes its work).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The pool the app uses (one thread, made on first use).
  static WorkerPool& shared();

  // Runs work(token) on a worker, then done(result) on the main loop. With an owner, done is
  // skipped when the owner is gone by then.
  template <typename F, typename D>
  WorkerJob run(F work, D done, const Object* owner = nullptr) {
    using R = std::invoke_result_t<F&, const CancelToken&>;
    CancelToken token;
    std::weak_ptr<detail::LifeToken> life;
    if (owner) life = owner->life_token();
    bool has_owner = owner != nullptr;
    auto deliver = std::make_shared<D>(std::move(done));
    submit(
        [work = std::move(work), deliver, token, life, has_owner]() mutable {
          if constexpr (std::is_void_v<R>) {
            work(token);
            if (token.is_cancelled()) return;
            post_to_main([deliver, token, life, has_owner] {
              if (token.is_cancelled() || (has_owner && !alive(life))) return;
              (*deliver)();
            });
          } else {
            auto result = std::make_shared<R>(work(token));
            if (token.is_cancelled()) return;
            post_to_main([deliver, token, life, has_owner, result] {
              if (token.is_cancelled() || (has_owner && !alive(life))) return;
              (*deliver)(std::move(*result));
            });
          }
        },
        token);
    return WorkerJob(token);
  }

  // From a coroutine: `int n = co_await pool.run_async(work);` resumes on the main loop with the
  // result. A task ended while it waits cancels the job.
  template <typename F>
  auto run_async(F work) {
    using R = std::invoke_result_t<F&, const CancelToken&>;
    static_assert(!std::is_void_v<R>, "awaited work returns a value");
    return WorkerAwaiter<R>(this, std::function<R(const CancelToken&)>(std::move(work)));
  }

  int thread_count() const { return int(_threads.size()); }
  // Jobs queued or running.
  int pending() const;
  // Blocks until no job is queued or running (tests; never on a frame).
  void wait_idle();

 private:
  struct Job {
    std::function<void()> fn;
    CancelToken token;
  };
  static bool alive(const std::weak_ptr<detail::LifeToken>& life) {
    auto t = life.lock();
    return t && t->object;
  }
  void submit(std::function<void()> fn, CancelToken token);
  void worker_loop();

  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  std::deque<Job> _queue;
  std::vector<CancelToken> _running;
  int _busy = 0;
  bool _stopping = false;
  std::vector<std::thread> _threads;

  template <typename R>
  friend class WorkerAwaiter;
};

template <typename R>
class WorkerAwaiter {
 public:
  WorkerAwaiter(WorkerPool* pool, std::function<R(const CancelToken&)> work)
      : _pool(pool), _work(std::move(work)), _shared(std::make_shared<Shared>()) {}
  WorkerAwaiter(WorkerAwaiter&&) noexcept = default;
  ~WorkerAwaiter() {
    // The awaiting frame is gone (or done): nothing may resume it any more.
    if (_shared) {
      _shared->gone = true;
      _shared->token.cancel();
    }
  }

  bool await_ready() const noexcept { return false; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    detail::PromiseBase* p = &h.promise();
    _shared->promise = p;
    auto shared = _shared;
    auto work = std::move(_work);
    _pool->submit(
        [shared, work]() mutable {
          auto result = std::make_shared<R>(work(shared->token));
          if (shared->token.is_cancelled()) return;
          post_to_main([shared, result] {
            if (shared->gone || shared->token.is_cancelled()) return;
            shared->value = std::move(*result);
            detail::resume_task(shared->promise);
          });
        },
        _shared->token);
    p->on_suspend();
  }
  R await_resume() { return std::move(*_shared->value); }

 private:
  struct Shared {
    CancelToken token;
    detail::PromiseBase* promise = nullptr;
    std::optional<R> value;
    bool gone = false;  // main loop only
  };
  WorkerPool* _pool;
  std::function<R(const CancelToken&)> _work;
  std::shared_ptr<Shared> _shared;
};

}  // namespace engine

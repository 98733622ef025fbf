#pragma once
// Coroutines. A Task starts at once and runs until its first suspension. It can be awaited or
// dropped (it then runs on, owned by its scope). Every task runs in a scope: by default its
// object's for member coroutines of an Object, else the scope of the task that started it, else
// the scene tree's. When a scope ends, or the object whose signal a task awaits is freed, the
// suspended task and every task waiting on it are destroyed without resuming; their destructors
// (scope guards) still run.
#include <concepts>
#include <coroutine>
#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

class Object;
class TaskScope;
template <typename T = void>
class Task;

namespace detail {

struct TaskBase;

struct PromiseBase {
  PromiseBase();
  explicit PromiseBase(TaskScope* scope);
  ~PromiseBase();
  PromiseBase(const PromiseBase&) = delete;

  void on_suspend();  // called by every awaiter when the coroutine suspends
  std::coroutine_handle<> handle;
  TaskScope* scope = nullptr;
  PromiseBase* scope_prev = nullptr;
  PromiseBase* scope_next = nullptr;
  PromiseBase* parent = nullptr;  // the task awaiting this one
  PromiseBase* child = nullptr;   // the task this one awaits
  TaskBase* owner = nullptr;      // the Task object holding the frame; null once dropped
  PromiseBase* saved_current = nullptr;
  bool done = false;
  bool running = true;
  bool cancelled = false;
  bool first_run = true;
  bool reaping = false;
};

// Resumes a suspended task unless it was cancelled.
void resume_task(PromiseBase* p);
// Destroys the chain of tasks that `p` belongs to (the tasks awaiting it and those it awaits).
void cancel_chain(PromiseBase* p);
// Destroys cancelled chains that were running when cancelled; safe points call it.
void reap_cancelled();
TaskScope* current_scope();
TaskScope* default_scope();
// The scope of tasks started outside any task (the scene tree sets its own).
void set_default_scope(TaskScope* scope);

struct TaskBase {
  std::coroutine_handle<> handle;
  PromiseBase* promise = nullptr;
};

struct InitialAwaiter {
  PromiseBase* p;
  bool await_ready() const noexcept { return true; }
  void await_suspend(std::coroutine_handle<>) const noexcept {}
  void await_resume() const noexcept;
};

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  template <typename P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
    return final_transfer(&h.promise());
  }
  void await_resume() const noexcept {}
  static std::coroutine_handle<> final_transfer(PromiseBase* p) noexcept;
};

TaskScope& task_scope_of(Object& o);
void schedule_reap(PromiseBase* p);

template <typename Self, typename... A>
TaskScope* scope_of_args(Self& self, A&...) {
  using S = std::remove_cvref_t<Self>;
  if constexpr (std::is_base_of_v<Object, S>) {
    return &task_scope_of(static_cast<Object&>(self));
  } else if constexpr (std::is_same_v<S, TaskScope>) {
    return &self;
  } else {
    return nullptr;
  }
}

template <typename T>
struct ValueHolder {
  std::optional<T> value;
  template <typename U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};
template <>
struct ValueHolder<void> {
  void return_void() {}
};

}  // namespace detail

// A set of tasks that end together.
class TaskScope {
 public:
  TaskScope() = default;
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;
  ~TaskScope() { cancel(); }
  // Destroys every task of the scope (and every task awaiting one of them) without resuming it.
  void cancel();
  bool empty() const { return _head == nullptr; }
  int size() const;

 private:
  friend struct detail::PromiseBase;
  detail::PromiseBase* _head = nullptr;
};

template <typename T>
class [[nodiscard]] Task : private detail::TaskBase {
 public:
  struct promise_type : detail::PromiseBase, detail::ValueHolder<T> {
    promise_type() : PromiseBase(nullptr) {}
    template <typename Self, typename... A>
    promise_type(Self& self, A&... a) : PromiseBase(detail::scope_of_args(self, a...)) {}

    Task get_return_object() {
      handle = std::coroutine_handle<promise_type>::from_promise(*this);
      return Task(this);
    }
    detail::InitialAwaiter initial_suspend() noexcept { return {this}; }
    detail::FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { std::abort(); }
  };

  Task() = default;
  Task(Task&& o) noexcept { take(o); }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~Task() { release(); }

  bool valid() const { return promise != nullptr; }
  bool done() const { return promise && promise->done; }
  // The result of a finished task.
  decltype(auto) result() requires(!std::is_void_v<T>) {
    return *static_cast<promise_type*>(promise)->value;
  }
  // Lets the task run on by itself, owned by its scope.
  void detach() { release(); }
  // Ends the task now (and whatever waits on it) without resuming it.
  void cancel() {
    if (promise && !promise->done) detail::cancel_chain(promise);
  }

  // A task that has already finished.
  static Task completed() requires std::is_void_v<T> { co_return; }

  struct Awaiter {
    Task& task;
    bool await_ready() const noexcept { return !task.promise || task.promise->done; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) {
      detail::PromiseBase* parent = &h.promise();
      task.promise->parent = parent;
      parent->child = task.promise;
      parent->on_suspend();
    }
    T await_resume() {
      if constexpr (!std::is_void_v<T>) {
        if (!task.promise) return T{};
        return std::move(*static_cast<promise_type*>(task.promise)->value);
      }
    }
  };
  Awaiter operator co_await() & { return Awaiter{*this}; }
  Awaiter operator co_await() && { return Awaiter{*this}; }

 private:
  friend void detail::cancel_chain(detail::PromiseBase*);
  explicit Task(promise_type* p) {
    promise = p;
    handle = p->handle;
    p->owner = this;
  }
  void take(Task& o) {
    promise = o.promise;
    handle = o.handle;
    if (promise) promise->owner = this;
    o.promise = nullptr;
    o.handle = nullptr;
  }
  void release();
};

template <typename T>
void Task<T>::release() {
  detail::PromiseBase* p = promise;
  if (!p) return;
  promise = nullptr;
  p->owner = nullptr;
  if (p->done || p->parent) {
    // Finished, or the task awaiting it is being destroyed: the frame goes with this handle.
    if (p->parent) p->parent->child = nullptr;
    p->parent = nullptr;
    if (!p->running) {
      handle.destroy();
    } else {
      detail::schedule_reap(p);  // still on the stack: destroyed once it suspends
    }
  }
  handle = nullptr;
  // Otherwise the task runs on, owned by its scope, and frees itself when it ends.
}

namespace detail {
// The scope that tasks created by spawn() join (a function: extern thread_locals trip UBSan).
TaskScope*& spawn_scope_slot();
void schedule_reap(PromiseBase* p);
}  // namespace detail

// Runs a coroutine callable in the given scope: `spawn(tree.task_scope(), [](...) -> Task<>
// {...})`. A flow that frees the object that started it runs in a scope that outlives that object.
template <typename F, typename... A>
auto spawn(TaskScope& scope, F&& f, A&&... a) {
  TaskScope*& slot = detail::spawn_scope_slot();
  TaskScope* saved = slot;
  slot = &scope;
  auto t = std::invoke(std::forward<F>(f), std::forward<A>(a)...);
  detail::spawn_scope_slot() = saved;
  return t;
}

// Runs a function when the enclosing scope (or coroutine frame) ends, however it ends.
template <typename F>
class ScopeGuard {
 public:
  explicit ScopeGuard(F f) : _f(std::move(f)) {}
  ScopeGuard(const ScopeGuard&) = delete;
  ~ScopeGuard() {
    if (_armed) _f();
  }
  void dismiss() { _armed = false; }

 private:
  F _f;
  bool _armed = true;
};

// A hook that may be a plain callable or a coroutine; calling it always gives an awaitable Task.
template <typename... A>
class AsyncHook {
 public:
  AsyncHook() = default;
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, AsyncHook> && std::is_invocable_v<F&, A...>)
      AsyncHook(F f) {  // NOLINT: implicit so that hooks are assigned from lambdas
    if constexpr (std::is_same_v<std::invoke_result_t<F&, A...>, Task<void>>) {
      _fn = std::move(f);
    } else {
      _fn = [f = std::move(f)](A... a) mutable { return run_sync(f, a...); };
    }
  }
  explicit operator bool() const { return bool(_fn); }
  Task<void> operator()(A... a) const {
    if (!_fn) return Task<void>::completed();
    return _fn(a...);
  }

 private:
  template <typename F>
  static Task<void> run_sync(F& f, A... a) {
    f(a...);
    co_return;
  }
  std::function<Task<void>(A...)> _fn;
};

}  // namespace engine

#pragma once
// State-machine builder: states with enter and exit actions and ordered event tests whose targets
// may carry a guard and an action. Events are plain structs told apart by their type.
//
//   auto sm = StateMachine<State>::Builder(State::IDLE)
//                 .on_enter([&] { ... })
//                 .on<PlayEvent>(State::PLAY, sm::guard([&] { return can_play(); }))
//                 .state(State::PLAY)
//                 .on_enter([&] { ... })
//                 .on<CompleteEvent>(State::IDLE)
//                 .build();
//   sm.handle(PlayEvent{});
//
// A transition runs the old state's exit, makes the target current, runs the target's action and
// then the target's enter (so both already see the new state). The initial state's enter does not
// run at build time. An event handed to the machine while it is handling one (from a test, guard,
// exit, action or enter, or code they call) is copied into a queue and handled, in order, as soon
// as the running one is done; `handle` returns false for it. So a chain of events sent from enter
// steps runs as a loop, never as a recursion.
//
// An enter step or an action may be a coroutine (a callable returning Task<>): it starts at once
// and runs on in the machine's own task scope; the transition ends at its first suspension.
// A waiting action keeps a copy of its event. `enter_async(s)` runs a state's enter step by hand
// (the current state stays) and gives a task to await. Dropping or replacing the machine ends
// its scope: a step still waiting is destroyed, never resumed.
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/task.h"

namespace engine {

namespace sm {

namespace detail {
// One address per event type: cheaper to compare than type_info. Not const, so that the linker
// never merges two of them.
template <typename T>
inline char kTypeTag = 0;

template <typename F>
struct GuardFn {
  F fn;
};
template <typename F>
struct ActionFn {
  F fn;
};
template <typename F>
struct TestFn {
  F fn;
};
struct NoFn {};
}  // namespace detail

// A target's condition: called with the typed event or with nothing; true accepts.
template <typename F>
detail::GuardFn<std::decay_t<F>> guard(F&& fn) {
  return {std::forward<F>(fn)};
}
// Run as the transition is taken, after the target became current and before its enter.
template <typename F>
detail::ActionFn<std::decay_t<F>> action(F&& fn) {
  return {std::forward<F>(fn)};
}
// A condition of the whole test, tried once before its targets (may have side effects).
template <typename F>
detail::TestFn<std::decay_t<F>> test(F&& fn) {
  return {std::forward<F>(fn)};
}

// One target of a test with several: `.on<E>(sm::to(A, sm::guard(...)), sm::to(B))`.
template <typename State, typename G = detail::NoFn, typename A = detail::NoFn>
struct TargetDef {
  State to;
  G guard;
  A action;
};
template <typename State>
TargetDef<State> to(State s) {
  return {s, {}, {}};
}
template <typename State, typename G>
TargetDef<State, G> to(State s, detail::GuardFn<G> g) {
  return {s, std::move(g.fn), {}};
}
template <typename State, typename A>
TargetDef<State, detail::NoFn, A> to(State s, detail::ActionFn<A> a) {
  return {s, {}, std::move(a.fn)};
}
template <typename State, typename G, typename A>
TargetDef<State, G, A> to(State s, detail::GuardFn<G> g, detail::ActionFn<A> a) {
  return {s, std::move(g.fn), std::move(a.fn)};
}

}  // namespace sm

// `EventBase` (optional) is a common base of the machine's events; with it, a test on a base type
// accepts every event derived from it (by dynamic_cast when the base is polymorphic).
template <typename State, typename EventBase = void>
class StateMachine {
 public:
  // A type-erased view of the event being handled; tests made with `on_any` receive it.
  class Event {
   public:
    template <typename T>
    bool is() const {
      return get<T>() != nullptr;
    }
    // The event as a T when it is one (or derives from one, for a declared base), else null.
    template <typename T>
    const T* get() const {
      if (_tag == &sm::detail::kTypeTag<T>) return static_cast<const T*>(_ptr);
      if constexpr (!std::is_void_v<EventBase>) {
        if constexpr (std::is_same_v<T, EventBase>) {
          return _base;
        } else if constexpr (std::is_base_of_v<EventBase, T> && std::is_polymorphic_v<EventBase>) {
          return _base ? dynamic_cast<const T*>(_base) : nullptr;
        }
      }
      return nullptr;
    }

   private:
    friend class StateMachine;
    using Base = std::conditional_t<std::is_void_v<EventBase>, const void, const EventBase>;
    const char* _tag = nullptr;
    const void* _ptr = nullptr;
    Base* _base = nullptr;
  };

  using Callback = std::function<void()>;
  using Predicate = std::function<bool(const Event&)>;
  using EventAction = std::function<void(const Event&)>;
  // Waiting steps get the machine's table to hold while they run, so their callables outlive a
  // machine dropped meanwhile.
  using Keep = std::shared_ptr<const void>;
  using AsyncCallback = std::function<Task<>(Keep)>;
  using AsyncEventAction = std::function<Task<>(const Event&, Keep)>;

  class Builder;

  // A machine with no states: it refuses every event. Assign a built one to use it.
  StateMachine() = default;
  StateMachine(StateMachine&& other) noexcept { take(std::move(other)); }
  StateMachine& operator=(StateMachine&& other) noexcept {
    if (this != &other) {
      abandon();
      take(std::move(other));
    }
    return *this;
  }
  StateMachine(const StateMachine&) = delete;
  StateMachine& operator=(const StateMachine&) = delete;
  ~StateMachine() { abandon(); }

  State state() const { return _states ? (*_states)[_current].state : _initial; }
  // The scope of the waiting enter steps and actions.
  TaskScope& task_scope() {
    if (!_scope) _scope = std::make_unique<TaskScope>();
    return *_scope;
  }
  // Runs the enter step of `s` by hand, without a transition. Events sent from its first
  // stretch are handled as after a transition; the task ends when the step ends (at once for a
  // plain step, or when the state has none).
  Task<> enter_async(State s) {
    if (!_states) return Task<>::completed();
    const std::shared_ptr<const Table> table = _states;
    for (size_t i = 0; i < table->size(); ++i) {
      if ((*table)[i].state != s) continue;
      Task<> task;
      if (_running) {
        task = start_enter(*table, i, table);
      } else {
        run_with([&](const Table& t, bool&) {
          task = start_enter(t, i, table);
          return false;
        });
      }
      return task;
    }
    return Task<>::completed();
  }
  // True while an event is being handled (further events are queued).
  bool is_handling() const { return _running; }

  // Returns whether this event caused a transition; false when refused or queued.
  template <typename E>
  bool handle(E&& event) {
    using T = std::remove_cvref_t<E>;
    static_assert(std::is_copy_constructible_v<T> || std::is_move_constructible_v<T>,
                  "events are stored while queued");
    if (_running) {
      _queue.push_back(std::make_unique<Queued<T>>(std::forward<E>(event)));
      return false;
    }
    return run(view_of<T>(event));
  }

 private:
  struct Target {
    size_t index = 0;
    Predicate guard;
    EventAction action;
    AsyncEventAction async_action;
  };
  struct Test {
    Predicate test;  // type check and the test's own condition
    std::vector<Target> targets;
  };
  struct StateRec {
    State state{};
    Callback enter;
    AsyncCallback enter_async;
    Callback exit;
    std::vector<Test> tests;
  };
  using Table = std::vector<StateRec>;

  struct QueuedBase {
    virtual ~QueuedBase() = default;
    virtual Event view() const = 0;
  };
  template <typename T>
  struct Queued final : QueuedBase {
    template <typename U>
    explicit Queued(U&& v) : value(std::forward<U>(v)) {}
    Event view() const override { return view_of<T>(value); }
    T value;
  };

  template <typename T>
  static Event view_of(const T& value) {
    Event e;
    e._tag = &sm::detail::kTypeTag<T>;
    e._ptr = &value;
    if constexpr (!std::is_void_v<EventBase>) {
      if constexpr (std::is_base_of_v<EventBase, T>)
        e._base = static_cast<const EventBase*>(&value);
    }
    return e;
  }

  // Ends any running handle() of this object (it sees the flag and touches nothing more) and
  // every step still waiting in its scope.
  void abandon() {
    if (_destroyed) *_destroyed = true;
    _destroyed = nullptr;
    _running = false;
    _scope.reset();
  }
  void take(StateMachine&& o) {
    if (o._destroyed) *o._destroyed = true;  // a handle() running on the source must stop
    o._destroyed = nullptr;
    o._running = false;
    _initial = o._initial;
    _states = std::move(o._states);
    _current = o._current;
    _queue = std::move(o._queue);
    _scope = std::move(o._scope);
    o._states.reset();
    o._queue.clear();
  }

  bool run(const Event& first) {
    return run_with([&](const Table& t, bool& destroyed) { return step(t, first, destroyed); });
  }

  // Runs `first` as one transition, then the events queued meanwhile.
  template <typename F>
  bool run_with(F&& first) {
    if (!_states) return false;
    // Holding the table keeps the callbacks alive should the machine be replaced or destroyed by
    // one of them.
    const std::shared_ptr<const Table> table = _states;
    bool destroyed = false;
    _destroyed = &destroyed;
    _running = true;
    bool taken = first(*table, destroyed);
    if (destroyed) return taken;
    while (!_queue.empty()) {
      std::unique_ptr<QueuedBase> next = std::move(_queue.front());
      _queue.pop_front();
      step(*table, next->view(), destroyed);
      if (destroyed) return taken;
    }
    _running = false;
    _destroyed = nullptr;
    return taken;
  }

  bool step(const Table& states, const Event& ev, bool& destroyed) {
    const size_t from = _current;
    for (const Test& test : states[from].tests) {
      bool accepted = test.test(ev);
      if (destroyed) return false;
      if (!accepted) continue;
      for (const Target& target : test.targets) {
        if (target.guard) {
          bool ok = target.guard(ev);
          if (destroyed) return false;
          if (!ok) continue;
        }
        transition(states, from, target, ev, destroyed);
        return true;
      }
    }
    return false;
  }

  void transition(const Table& states, size_t from, const Target& target, const Event& ev,
                  bool& destroyed) {
    const size_t to = target.index;
    if (states[from].exit) {
      states[from].exit();
      if (destroyed) return;
    }
    _current = to;
    if (target.action) {
      target.action(ev);
      if (destroyed) return;
    } else if (target.async_action) {
      spawn(task_scope(), [&] { return target.async_action(ev, _states); }).detach();
      if (destroyed) return;
    }
    start_enter(states, to, _states).detach();
  }

  Task<> start_enter(const Table& states, size_t index, Keep keep) {
    const StateRec& rec = states[index];
    if (rec.enter) {
      rec.enter();
    } else if (rec.enter_async) {
      return spawn(task_scope(), [&] { return rec.enter_async(std::move(keep)); });
    }
    return Task<>::completed();
  }

  State _initial{};
  std::shared_ptr<const Table> _states;  // fixed once built
  size_t _current = 0;
  std::deque<std::unique_ptr<QueuedBase>> _queue;
  bool _running = false;
  bool* _destroyed = nullptr;         // the running handle()'s flag, set when this object goes away
  std::unique_ptr<TaskScope> _scope;  // waiting steps; a unique_ptr so the machine can move
};

// Declares states one after the other; calls after `state(s)` configure s (the initial state
// before any `state` call). Targets that are never declared become states without actions.
template <typename State, typename EventBase>
class StateMachine<State, EventBase>::Builder {
 public:
  explicit Builder(State initial) : _initial(initial) { _cur = find_or_add(initial); }

  Builder& state(State s) {
    _cur = find_or_add(s);
    return *this;
  }
  // A plain callable, or one that returns Task<> (a step that may wait).
  template <typename F>
  Builder& on_enter(F&& fn) {
    using Fn = std::decay_t<F>;
    if constexpr (std::is_same_v<std::invoke_result_t<Fn&>, Task<>>) {
      _states[_cur].enter_async = [fn = Fn(std::forward<F>(fn))](Keep keep) mutable {
        return enter_frame(std::move(keep), &fn);
      };
    } else {
      _states[_cur].enter = std::forward<F>(fn);
    }
    return *this;
  }
  template <typename F>
  Builder& on_exit(F&& fn) {
    _states[_cur].exit = std::forward<F>(fn);
    return *this;
  }

  // A test on event type E (exact type, or a base when the machine declares an event base).
  // Forms: on<E>(to), on<E>(to, guard(g)), on<E>(to, action(a)), on<E>(to, guard(g), action(a)),
  // on<E>(sm::to(...), sm::to(...), ...), and any of these with sm::test(t) first.
  template <typename E, typename... Args>
  Builder& on(Args&&... args) {
    add_test<E>(std::forward<Args>(args)...);
    return *this;
  }
  // A test that sees every event (its callables take `const Event&` or nothing).
  template <typename... Args>
  Builder& on_any(Args&&... args) {
    add_test<Event>(std::forward<Args>(args)...);
    return *this;
  }

  // Builds once; the builder is empty afterwards.
  StateMachine build() {
    StateMachine m;
    m._initial = _initial;
    auto table = std::make_shared<Table>();
    table->reserve(_states.size());
    for (PendingState& p : _states) {
      StateRec rec;
      rec.state = p.state;
      rec.enter = std::move(p.enter);
      rec.enter_async = std::move(p.enter_async);
      rec.exit = std::move(p.exit);
      for (PendingTest& t : p.tests) {
        Test test{std::move(t.test), {}};
        for (PendingTarget& tg : t.targets) {
          test.targets.push_back(Target{tg.index, std::move(tg.guard), std::move(tg.action),
                                        std::move(tg.async_action)});
        }
        rec.tests.push_back(std::move(test));
      }
      table->push_back(std::move(rec));
    }
    m._states = std::move(table);
    m._current = 0;  // the initial state was added first
    _states.clear();
    return m;
  }

 private:
  struct PendingTarget {
    size_t index;
    Predicate guard;
    EventAction action;
    AsyncEventAction async_action;
  };
  struct PendingTest {
    Predicate test;
    std::vector<PendingTarget> targets;
  };
  struct PendingState {
    State state;
    Callback enter;
    AsyncCallback enter_async;
    Callback exit;
    std::vector<PendingTest> tests;
  };

  size_t find_or_add(State s) {
    for (size_t i = 0; i < _states.size(); ++i) {
      if (_states[i].state == s) return i;
    }
    _states.push_back(PendingState{s, {}, {}, {}, {}});
    return _states.size() - 1;
  }

  // The event as E: the view itself for on_any, else a typed pointer (null when not an E).
  template <typename E>
  static const E* cast(const Event& ev) {
    if constexpr (std::is_same_v<E, Event>) {
      return &ev;
    } else {
      return ev.template get<E>();
    }
  }
  template <typename E, typename F>
  static Predicate make_pred(F fn) {
    return [fn = std::move(fn)](const Event& ev) mutable -> bool {
      const E* e = cast<E>(ev);
      if constexpr (std::is_invocable_r_v<bool, F&, const E&>) {
        return fn(*e);
      } else {
        return fn();
      }
    };
  }
  // The frames of waiting steps: they hold the table (so `fn`, which lives in it) and, for an
  // action, a copy of the event for as long as they run.
  template <typename F>
  static Task<> enter_frame(Keep keep, F* fn) {
    co_await (*fn)();
  }
  template <typename E, typename F>
  static Task<> action_frame(Keep keep, F* fn, E event) {
    if constexpr (std::is_invocable_v<F&, const E&>) {
      co_await (*fn)(std::as_const(event));
    } else {
      co_await (*fn)();
    }
  }
  template <typename E, typename F>
  static constexpr bool is_async_action() {
    if constexpr (std::is_invocable_v<F&, const E&>) {
      return std::is_same_v<std::invoke_result_t<F&, const E&>, Task<>>;
    } else {
      return std::is_same_v<std::invoke_result_t<F&>, Task<>>;
    }
  }
  template <typename E, typename F>
  static AsyncEventAction make_async_action(F fn) {
    static_assert(!std::is_same_v<E, Event>, "an action that waits needs a typed event to copy");
    static_assert(std::is_copy_constructible_v<E>,
                  "an action that waits keeps a copy of its event");
    return [fn = std::move(fn)](const Event& ev, Keep keep) mutable {
      return action_frame<E>(std::move(keep), &fn, *cast<E>(ev));
    };
  }
  template <typename E, typename F>
  static EventAction make_action(F fn) {
    return [fn = std::move(fn)](const Event& ev) mutable {
      const E* e = cast<E>(ev);
      if constexpr (std::is_invocable_v<F&, const E&>) {
        fn(*e);
      } else {
        fn();
      }
    };
  }

  template <typename E, typename G, typename A>
  PendingTarget make_target(sm::TargetDef<State, G, A>&& def) {
    PendingTarget t{find_or_add(def.to), {}, {}, {}};
    if constexpr (!std::is_same_v<G, sm::detail::NoFn>)
      t.guard = make_pred<E>(std::move(def.guard));
    if constexpr (!std::is_same_v<A, sm::detail::NoFn>) {
      if constexpr (is_async_action<E, A>()) {
        t.async_action = make_async_action<E>(std::move(def.action));
      } else {
        t.action = make_action<E>(std::move(def.action));
      }
    }
    return t;
  }

  template <typename E>
  void push_test(Predicate extra, std::vector<PendingTarget> targets) {
    Predicate test;
    if (extra) {
      test = [extra = std::move(extra)](const Event& ev) {
        return cast<E>(ev) != nullptr && extra(ev);
      };
    } else {
      test = [](const Event& ev) { return cast<E>(ev) != nullptr; };
    }
    _states[_cur].tests.push_back(PendingTest{std::move(test), std::move(targets)});
  }

  template <typename T>
  struct IsTestFn : std::false_type {};
  template <typename F>
  struct IsTestFn<sm::detail::TestFn<F>> : std::true_type {};

  // A leading sm::test(f) becomes the test's own condition.
  template <typename E, typename First, typename... Rest>
  void add_test(First&& first, Rest&&... rest) {
    if constexpr (IsTestFn<std::remove_cvref_t<First>>::value) {
      auto fn = std::forward<First>(first).fn;
      add_test_with<E>(make_pred<E>(std::move(fn)), std::forward<Rest>(rest)...);
    } else {
      add_test_with<E>(Predicate{}, std::forward<First>(first), std::forward<Rest>(rest)...);
    }
  }

  // Single target: (state), (state, guard), (state, action), (state, guard, action).
  template <typename E>
  void add_test_with(Predicate extra, State s) {
    add_targets<E>(std::move(extra), sm::to(s));
  }
  template <typename E, typename G>
  void add_test_with(Predicate extra, State s, sm::detail::GuardFn<G> g) {
    add_targets<E>(std::move(extra), sm::to(s, std::move(g)));
  }
  template <typename E, typename A>
  void add_test_with(Predicate extra, State s, sm::detail::ActionFn<A> a) {
    add_targets<E>(std::move(extra), sm::to(s, std::move(a)));
  }
  template <typename E, typename G, typename A>
  void add_test_with(Predicate extra, State s, sm::detail::GuardFn<G> g,
                     sm::detail::ActionFn<A> a) {
    add_targets<E>(std::move(extra), sm::to(s, std::move(g), std::move(a)));
  }
  // Several targets.
  template <typename E, typename... G, typename... A>
  void add_test_with(Predicate extra, sm::TargetDef<State, G, A>... defs) {
    add_targets<E>(std::move(extra), std::move(defs)...);
  }
  template <typename E, typename... Defs>
  void add_targets(Predicate extra, Defs&&... defs) {
    std::vector<PendingTarget> targets;
    targets.reserve(sizeof...(Defs));
    (targets.push_back(make_target<E>(std::move(defs))), ...);
    push_test<E>(std::move(extra), std::move(targets));
  }

  State _initial;
  std::vector<PendingState> _states;
  size_t _cur = 0;
};

}  // namespace engine

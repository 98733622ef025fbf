/*
 * Keeps a list of callbacks and runs the live ones in turn when a signal is emitted. The list sits
 * in a heap-allocated state block rather than in the signal itself, so an emission in progress can
 * outlive the signal that a callback destroys. Removal only marks a slot dead; the slot is erased
 * once no emission or list walk is running, tracked by a depth counter. Awaiting a signal adds a
 * one-shot slot whose callback stores the arguments and resumes the coroutine.
 */
#pragma once
// Signals: synchronous, re-entrant emission in connection order, connections dropped when their
// receiver is freed, and awaitable from coroutines (`auto [a, b] = co_await sig;`).
#include <coroutine>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"

namespace engine {

enum ConnectFlags : unsigned {
  kConnectDefault = 0,
  kConnectOneShot = 1,
};

namespace detail {

// Identity of a (receiver, member function) pair, used to refuse duplicate connections.
struct MethodKey {
  const void* receiver = nullptr;
  // Zero-filled, so the tail that a smaller member pointer leaves unused still compares equal.
  unsigned char bytes[2 * sizeof(void*)] = {};
  // Stays false for plain callables. Two unset keys never compare equal, so connecting the same
  // lambda twice gives two connections.
  bool set = false;
  bool operator==(const MethodKey& o) const {
    return set && o.set && receiver == o.receiver && std::memcmp(bytes, o.bytes, sizeof bytes) == 0;
  }
  template <typename M>
  static MethodKey make(const void* receiver, M method) {
    static_assert(sizeof(M) <= sizeof(bytes));
    MethodKey k;
    k.receiver = receiver;
    std::memcpy(k.bytes, &method, sizeof(M));
    k.set = true;
    return k;
  }
};

template <typename... Args>
struct SignalAwaiter;

}  // namespace detail

// `Value` is what `co_await` yields: void for `Signal<>`, int for `Signal<int>`, a tuple for
// `Signal<int, float>`. The extra int in the inner tuple keeps element 0 valid when there are no
// arguments.
template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;
  using Value = std::conditional_t<
      sizeof...(Args) == 0, void,
      std::conditional_t<sizeof...(Args) == 1,
                         std::tuple_element_t<0, std::tuple<std::decay_t<Args>..., int>>,
                         std::tuple<std::decay_t<Args>...>>>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { destroy_state(); }

  // Connects a callable; returns its connection id (never 0).
  uint64_t connect(Callback fn, unsigned flags = kConnectDefault) {
    return add_slot(std::move(fn), nullptr, {}, flags);
  }
  // Connects a callable that lives as long as `receiver`.
  uint64_t connect(const Object* receiver, Callback fn, unsigned flags = kConnectDefault) {
    return add_slot(std::move(fn), receiver, {}, flags);
  }
  // Connects a member function; a second connect of the same pair is refused and returns 0.
  template <typename T, typename R, typename... P>
  uint64_t connect(T* receiver, R (T::*method)(P...), unsigned flags = kConnectDefault) {
    auto key = detail::MethodKey::make(receiver, method);
    if (find_key(key)) return 0;
    return add_slot([receiver, method](Args... a) { (receiver->*method)(a...); }, receiver, key,
                    flags);
  }
  uint64_t connect_one_shot(Callback fn) { return connect(std::move(fn), kConnectOneShot); }

  bool disconnect(uint64_t id) {
    if (!_state || id == 0) return false;
    for (auto& s : _state->slots)
      if (s->alive && s->id == id) {
        kill(*s);
        // Return at once: outside an emission, kill() has just erased from the vector this loop
        // walks.
        return true;
      }
    return false;
  }
  template <typename T, typename R, typename... P>
  bool disconnect(T* receiver, R (T::*method)(P...)) {
    Slot* s = find_key(detail::MethodKey::make(receiver, method));
    if (!s) return false;
    kill(*s);
    return true;
  }
  // Drops every connection whose receiver is `receiver`.
  void disconnect_all(const Object* receiver) {
    if (!_state) return;
    // kill() compacts the list outside an emission: hold it off while walking the list.
    State& st = *_state;
    ++st.depth;
    for (auto& s : st.slots)
      if (s->alive && s->receiver_ptr == receiver) kill(*s);
    if (--st.depth == 0 && st.dead > 0) compact(st);
  }
  bool is_connected(uint64_t id) const {
    if (!_state || id == 0) return false;
    for (auto& s : _state->slots)
      if (s->alive && s->id == id && receiver_alive(*s)) return true;
    return false;
  }
  template <typename T, typename R, typename... P>
  bool is_connected(T* receiver, R (T::*method)(P...)) const {
    Slot* s = find_key(detail::MethodKey::make(receiver, method));
    return s && receiver_alive(*s);
  }
  // Suspended coroutines occupy slots too but are not counted, nor are slots whose receiver is
  // gone.
  int connection_count() const {
    int n = 0;
    if (_state)
      for (auto& s : _state->slots)
        if (s->alive && !s->waiter && receiver_alive(*s)) ++n;
    return n;
  }

  void emit(Args... args) {
    if (!_state) return;
    // A callback may destroy this signal, so from here the loop works on the local pointer and
    // reads `orphaned` before touching members again.
    State* st = _state;
    ++st->depth;
    const size_t end = st->slots.size();  // connections made during emission wait for the next one
    for (size_t i = 0; i < end && !st->orphaned; ++i) {
      // Indexing survives a reallocation when a callback connects, and the slot itself stays put
      // because the vector holds pointers. With three slots at the start, a fourth added meanwhile
      // is not reached.
      Slot* s = st->slots[i].get();
      if (!s->alive) continue;
      if (!receiver_alive(*s)) {
        kill(*s);
        continue;
      }
      // Killed before the call, so a nested emit from the callback cannot run it again. The
      // callable survives its own call because depth is above zero.
      if (s->one_shot) kill(*s);
      // Arguments are passed as lvalues, never moved, so later slots still receive them intact.
      s->fn(args...);
    }
    // Only the outermost emission cleans up: a nested one brings depth from 2 to 1 and leaves the
    // list alone for its caller.
    if (--st->depth == 0) {
      if (st->orphaned) {
        delete st;
        return;
      }
      if (st->dead > 0) compact(*st);
    }
  }
  void operator()(Args... args) { emit(args...); }

  auto operator co_await() { return detail::SignalAwaiter<Args...>{this}; }

 private:
  template <typename...>
  friend struct detail::SignalAwaiter;

  struct Slot {
    uint64_t id = 0;
    Callback fn;
    std::weak_ptr<detail::LifeToken> receiver;
    const void* receiver_ptr = nullptr;
    detail::MethodKey key;
    bool alive = true;
    bool one_shot = false;
    detail::PromiseBase* waiter = nullptr;  // a coroutine suspended on this signal
    void* awaiter = nullptr;
  };
  struct State {
    std::vector<std::unique_ptr<Slot>> slots;
    int depth = 0;
    int dead = 0;
    bool orphaned = false;
  };

  static bool receiver_alive(const Slot& s) {
    if (!s.receiver_ptr) return true;
    // The token may outlive its object, so a successful lock is not enough; its object pointer
    // must also be set.
    auto t = s.receiver.lock();
    return t && t->object;
  }
  uint64_t add_slot(Callback fn, const Object* receiver, detail::MethodKey key, unsigned flags) {
    if (!_state) _state = new State;
    auto s = std::make_unique<Slot>();
    s->id = ++_next_id;
    s->fn = std::move(fn);
    if (receiver) {
      s->receiver = receiver->life_token();
      s->receiver_ptr = receiver;
    }
    s->key = key;
    s->one_shot = (flags & kConnectOneShot) != 0;
    uint64_t id = s->id;
    _state->slots.push_back(std::move(s));
    return id;
  }
  // Slots with a dead receiver do not match, so a new object at a reused address can connect the
  // same method.
  Slot* find_key(const detail::MethodKey& key) const {
    if (!_state) return nullptr;
    for (auto& s : _state->slots)
      if (s->alive && s->key == key && receiver_alive(*s)) return s.get();
    return nullptr;
  }
  // Outside an emission this frees the slot, so callers must not use `s` afterwards.
  void kill(Slot& s) {
    if (!s.alive) return;
    s.alive = false;
    ++_state->dead;
    if (_state->depth == 0) compact(*_state);
  }
  static void compact(State& st) {
    std::erase_if(st.slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
    st.dead = 0;
  }
  void destroy_state() {
    State* st = _state;
    if (!st) return;
    // Cleared first, so code run by the cancellations below finds no state here.
    _state = nullptr;
    // Coroutines suspended on a signal that dies never resume: end them.
    std::vector<detail::PromiseBase*> waiters;
    for (auto& s : st->slots)
      if (s->alive && s->waiter) {
        waiters.push_back(s->waiter);
        s->alive = false;
        static_cast<detail::SignalAwaiter<Args...>*>(s->awaiter)->signal = nullptr;
      }
    if (st->depth > 0)
      st->orphaned = true;
    else
      delete st;
    // Cancelled last, from a local list, since ending a coroutine can run arbitrary destructors.
    for (auto* w : waiters) detail::cancel_chain(w);
  }

  State* _state = nullptr;
  uint64_t _next_id = 0;
};

namespace detail {

template <typename... Args>
struct SignalAwaiter {
  Signal<Args...>* signal;
  uint64_t id = 0;
  std::optional<std::tuple<std::decay_t<Args>...>> values;

  SignalAwaiter(Signal<Args...>* s) : signal(s) {}
  SignalAwaiter(SignalAwaiter&& o) noexcept
      : signal(o.signal), id(o.id), values(std::move(o.values)) {
    o.signal = nullptr;
    o.id = 0;
  }
  // A coroutine destroyed while suspended removes its slot, whose callback would otherwise write
  // through a dangling `this`.
  ~SignalAwaiter() {
    if (signal && id) signal->disconnect(id);
  }

  bool await_ready() const noexcept { return signal == nullptr; }
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    // The slot keeps this awaiter's address, so the awaiter must not move once suspended.
    PromiseBase* p = &h.promise();
    id = signal->connect(
        [this, p](Args... a) {
          values.emplace(a...);
          // Cleared before resuming, because the coroutine may destroy this awaiter or the signal;
          // nothing here is touched after resume_task().
          id = 0;
          signal = nullptr;
          resume_task(p);
        },
        kConnectOneShot);
    // connect() appends, so the last slot is the one just made.
    auto& slot = *signal->_state->slots.back();
    slot.waiter = p;
    slot.awaiter = this;
    p->on_suspend();
  }
  typename Signal<Args...>::Value await_resume() {
    if constexpr (sizeof...(Args) == 0) {
      return;
    } else if constexpr (sizeof...(Args) == 1) {
      return std::get<0>(std::move(*values));
    } else {
      return std::move(*values);
    }
  }
};

}  // namespace detail
}  // namespace engine

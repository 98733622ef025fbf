#pragma once
// The tween builder. A tween is a list of steps run one after the other; a step is one or more
// tweeners run side by side (property and method steps, intervals, callbacks), and it ends when its
// longest tweener ends. Time left over by a step goes on into the next, so zero-length steps all
// complete in the frame they are reached.
//
//   auto tw = node->create_tween();
//   tw->tween_property(node, &Node2D::get_position, &Node2D::set_position, target, 0.5)
//       .set_trans(Transition::kCubic)
//       .set_ease(EaseType::kOut);
//   tw->parallel()->tween_method([w = Weak(bar)](float v) { ... }, 0.f, 1.f, 0.5);
//   tw->tween_callback([] { ... });
//   co_await tw;  // or co_await tw->finished
//
// A tween made by a node is bound to it: it runs when the node can process (or as its pause mode
// says) and dies silently, without `finished`, when the node is freed. Tweens start in the
// "timers and tweens" phase of the frame they are made in; one made after that phase gets a
// zero-time turn at the end of the frame, so a tween of zero-length steps always finishes in the
// frame that made it.
#include <algorithm>
#include <cmath>
#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/core/scene_tree.h"
#include "engine/core/signal.h"
#include "engine/util/easing.h"

namespace engine {

class Tween;

namespace tween_detail {

// Interpolation and addition of the value kinds a step can move.
template <typename V>
struct Ops;
template <>
struct Ops<float> {
  static float lerp(float a, float b, double w) { return float(a + (b - a) * w); }
  static float add(float a, float b) { return a + b; }
};
template <>
struct Ops<double> {
  static double lerp(double a, double b, double w) { return a + (b - a) * w; }
  static double add(double a, double b) { return a + b; }
};
template <>
struct Ops<int> {
  static int lerp(int a, int b, double w) { return int(std::lround(a + (double(b) - a) * w)); }
  static int add(int a, int b) { return a + b; }
};
template <>
struct Ops<Vector2> {
  static Vector2 lerp(Vector2 a, Vector2 b, double w) { return a + (b - a) * float(w); }
  static Vector2 add(Vector2 a, Vector2 b) { return a + b; }
};
template <>
struct Ops<Color> {
  // Not clamped: back and elastic curves overshoot, and the drawing clamps.
  static Color lerp(const Color& a, const Color& b, double w) {
    const float f = float(w);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
  }
  static Color add(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  }
};

template <typename V>
concept Tweenable = requires(const V& a, const V& b) {
  { Ops<V>::lerp(a, b, 0.5) } -> std::convertible_to<V>;
  { Ops<V>::add(a, b) } -> std::convertible_to<V>;
};

// Times closer than this count as reached, so that 30 frames of 1/60 s make 0.5 s.
inline constexpr double kTimeEpsilon = 1e-7;

// Liveness of the object a step works on (none for plain values).
class Target {
 public:
  Target() = default;
  template <typename T>
  static Target of(const T* object) {
    Target t;
    if (!object) {
      t._missing = true;
    } else if constexpr (std::is_base_of_v<Object, T>) {
      t._token = static_cast<const Object*>(object)->life_token();
      t._tracked = true;
    }
    return t;
  }
  bool alive() const {
    if (_missing) return false;
    if (!_tracked) return true;
    auto t = _token.lock();
    return t && t->object;
  }

 private:
  std::weak_ptr<detail::LifeToken> _token;
  bool _tracked = false;
  bool _missing = false;
};

}  // namespace tween_detail

// One part of a step. Its configuration calls return itself for chaining.
class Tweener {
 public:
  virtual ~Tweener() = default;
  Tweener(const Tweener&) = delete;
  Tweener& operator=(const Tweener&) = delete;

 protected:
  Tweener() = default;
  friend class Tween;
  // Called as the tweener's step begins (again at each loop).
  virtual void start() {
    _elapsed = 0;
    _done = false;
    _begun = false;
  }
  // Advances by delta; returns the time left over once finished (>= 0), else -1.
  virtual double step(double delta) = 0;

  double _delay = 0;
  double _elapsed = 0;
  bool _done = false;
  bool _begun = false;  // the delay is over
};

// Shared by the steps that move a value over time.
template <typename V, typename Self>
class ValueTweener : public Tweener {
 public:
  Self& set_trans(Transition t) {
    _trans = t;
    return self();
  }
  Self& set_ease(EaseType e) {
    _ease = e;
    return self();
  }
  // Waits this long (seconds) before moving; the step's length grows by as much.
  Self& set_delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return self();
  }

 protected:
  friend class Tween;
  ValueTweener(double duration, tween_detail::Target target)
      : _duration(std::max(0.0, duration)), _target(std::move(target)) {}
  Self& self() { return static_cast<Self&>(*this); }

  // Called once when the delay is over: decides the start and end values.
  virtual void begin() = 0;
  virtual void write(const V& v) = 0;

  double step(double delta) override {
    _elapsed += delta;
    if (!_begun) {
      if (_elapsed + tween_detail::kTimeEpsilon < _delay) return -1;
      _begun = true;
      if (_target.alive()) begin();
    }
    const double t = _elapsed - _delay;
    const bool alive = _target.alive();  // a freed target is left alone; the step keeps its time
    if (t + tween_detail::kTimeEpsilon >= _duration) {
      if (alive) write(_end);
      _done = true;
      return std::max(0.0, t - _duration);
    }
    if (alive) {
      write(tween_detail::Ops<V>::lerp(_start, _end, ease(_trans, _ease, t / _duration)));
    }
    return -1;
  }

  double _duration;
  tween_detail::Target _target;
  Transition _trans = Transition::kLinear;
  EaseType _ease = EaseType::kInOut;
  V _start{};
  V _end{};
};

// Moves a property from its value when the step begins (or an explicit start) to a final value.
template <typename V>
class PropertyTweener final : public ValueTweener<V, PropertyTweener<V>> {
  using Base = ValueTweener<V, PropertyTweener<V>>;

 public:
  // Starts from this value instead of the property's value when the step begins.
  PropertyTweener& from(const V& v) {
    _from = v;
    _has_from = true;
    return *this;
  }
  // Starts from the property's value now, as the step is added.
  PropertyTweener& from_current() {
    if (this->_target.alive()) from(_get());
    return *this;
  }
  // The final value is an offset from the start value.
  PropertyTweener& as_relative() {
    _relative = true;
    return *this;
  }

 private:
  friend class Tween;
  PropertyTweener(std::function<V()> get, std::function<void(const V&)> set, const V& final_val,
                  double duration, tween_detail::Target target)
      : Base(duration, std::move(target)),
        _get(std::move(get)),
        _set(std::move(set)),
        _final(final_val) {}

  void begin() override {
    this->_start = _has_from ? _from : _get();
    this->_end = _relative ? tween_detail::Ops<V>::add(this->_start, _final) : _final;
  }
  void write(const V& v) override { _set(v); }

  std::function<V()> _get;
  std::function<void(const V&)> _set;
  V _final;
  V _from{};
  bool _has_from = false;
  bool _relative = false;
};

// Calls a function with values running from `from` to `to`.
template <typename V>
class MethodTweener final : public ValueTweener<V, MethodTweener<V>> {
  using Base = ValueTweener<V, MethodTweener<V>>;

 private:
  friend class Tween;
  MethodTweener(std::function<void(const V&)> fn, const V& from, const V& to, double duration,
                tween_detail::Target target)
      : Base(duration, std::move(target)), _fn(std::move(fn)), _from(from), _to(to) {}

  void begin() override {
    this->_start = _from;
    this->_end = _to;
  }
  void write(const V& v) override { _fn(v); }

  std::function<void(const V&)> _fn;
  V _from;
  V _to;
};

// Waits.
class IntervalTweener final : public Tweener {
 private:
  friend class Tween;
  explicit IntervalTweener(double seconds) : _duration(std::max(0.0, seconds)) {}
  double step(double delta) override;
  double _duration;
};

// Calls a function once, when its step is reached (after its delay).
class CallbackTweener final : public Tweener {
 public:
  CallbackTweener& set_delay(double seconds) {
    _delay = std::max(0.0, seconds);
    return *this;
  }

 private:
  friend class Tween;
  CallbackTweener(std::function<void()> fn, tween_detail::Target target)
      : _fn(std::move(fn)), _target(std::move(target)) {}
  double step(double delta) override;
  std::function<void()> _fn;
  tween_detail::Target _target;
};

enum class TweenPauseMode {
  kBound,    // as the bound node can process; without a node, stops while the tree is paused
  kStop,     // stops while the tree is paused
  kProcess,  // runs whether or not the tree is paused
};

class Tween : public RefCounted, public TreeProcessItem {
 public:
  Tween() = default;
  ~Tween() override = default;

  // --- steps ---
  // A property through a getter and a setter: member functions of `object` (such as
  // `&Node2D::get_position` and `&Node2D::set_position`) or callables taking the object or
  // nothing. A freed `object` (when it is an Object) is left alone.
  template <typename T, typename G, typename S, typename F>
  auto& tween_property(T* object, G getter, S setter, const F& final_val, double duration) {
    using V = std::remove_cvref_t<decltype(call_get(object, getter))>;
    static_assert(tween_detail::Tweenable<V>,
                  "a tween step moves float, double, int, Vector2 or Color");
    auto target = checked_target(object);
    std::function<V()> get = [object, getter]() -> V { return call_get(object, getter); };
    std::function<void(const V&)> set = [object, setter](const V& v) {
      call_set(object, setter, v);
    };
    return append(std::unique_ptr<PropertyTweener<V>>(new PropertyTweener<V>(
        std::move(get), std::move(set), V(final_val), duration, std::move(target))));
  }
  // A field of `object` (`&Probe::value`).
  template <typename T, typename M, typename F>
  PropertyTweener<M>& tween_property(
      T* object, M T::*field, const F& final_val,
      double duration) requires std::is_member_object_pointer_v<M T::*> {
    static_assert(tween_detail::Tweenable<M>,
                  "a tween step moves float, double, int, Vector2 or Color");
    auto target = checked_target(object);
    std::function<M()> get = [object, field] { return object->*field; };
    std::function<void(const M&)> set = [object, field](const M& v) { object->*field = v; };
    return append(std::unique_ptr<PropertyTweener<M>>(new PropertyTweener<M>(
        std::move(get), std::move(set), M(final_val), duration, std::move(target))));
  }
  // Calls fn(value) with values from `from` to `to` over `duration`.
  template <typename V, typename Fn>
  MethodTweener<V>& tween_method(Fn fn, const V& from, const std::type_identity_t<V>& to,
                                 double duration) {
    static_assert(tween_detail::Tweenable<V>,
                  "a tween step moves float, double, int, Vector2 or Color");
    std::function<void(const V&)> call = [fn = std::move(fn)](const V& v) mutable { fn(v); };
    return append(std::unique_ptr<MethodTweener<V>>(
        new MethodTweener<V>(std::move(call), from, to, duration, tween_detail::Target{})));
  }
  // The same with a member function of `object`, which is left alone once freed.
  template <typename T, typename C, typename R, typename P>
  MethodTweener<std::remove_cvref_t<P>>& tween_method(
      T* object, R (C::*method)(P), const std::remove_cvref_t<P>& from,
      const std::remove_cvref_t<P>& to, double duration) requires std::is_base_of_v<C, T> {
    using V = std::remove_cvref_t<P>;
    static_assert(tween_detail::Tweenable<V>,
                  "a tween step moves float, double, int, Vector2 or Color");
    auto target = checked_target(object);
    std::function<void(const V&)> call = [object, method](const V& v) { (object->*method)(v); };
    return append(std::unique_ptr<MethodTweener<V>>(
        new MethodTweener<V>(std::move(call), from, to, duration, std::move(target))));
  }
  IntervalTweener& tween_interval(double seconds);
  CallbackTweener& tween_callback(std::function<void()> fn);
  // A member function of `object`; not called once the object is freed.
  template <typename T, typename C, typename R>
  CallbackTweener& tween_callback(T* object, R (C::*method)()) requires std::is_base_of_v<C, T> {
    auto target = checked_target(object);
    return append(std::unique_ptr<CallbackTweener>(
        new CallbackTweener([object, method] { (object->*method)(); }, std::move(target))));
  }

  // --- how steps are laid out ---
  // With true, every following step runs alongside the one before it (until `chain`).
  Tween* set_parallel(bool parallel = true);
  // The next step runs alongside the one before it.
  Tween* parallel();
  // The next step runs after everything before it, even in parallel mode.
  Tween* chain();
  // Defaults for the property and method steps added after this call.
  Tween* set_trans(Transition trans);
  Tween* set_ease(EaseType ease);
  // How many times the whole list runs; 0 runs it until killed.
  Tween* set_loops(int loops = 0);
  Tween* set_speed_scale(double scale);
  Tween* set_pause_mode(TweenPauseMode mode);
  // Makes the tween run and die with `node` (node tweens are bound already).
  Tween* bind_node(Node* node);

  // --- control ---
  // Stops for good, without `finished`. Waiters of `finished` then end with their scope.
  void kill();
  void pause();
  void play();
  // Back to the beginning, stopped; `play` runs it again from the first step.
  void stop();
  // Not paused, not stopped, not finished, not killed.
  bool is_running() const { return _running && is_valid(); }
  // Neither finished nor killed (nor bound to a freed node).
  bool is_valid() const;
  bool is_finished() const { return _finished; }
  double get_total_elapsed_time() const { return _total_elapsed; }
  int get_loops_left() const;
  // Advances the tween by hand (outside a tree, or in addition to it); returns whether it still
  // has work to do.
  bool custom_step(double delta);

  Signal<> finished;
  Signal<int> step_finished;  // with the index of the step
  Signal<int> loop_finished;  // with the number of loops done before it

  // TreeProcessItem
  bool tree_process(double delta, bool tree_paused) override;

 private:
  friend class SceneTree;
  struct Step {
    std::vector<std::unique_ptr<Tweener>> tweeners;
  };

  template <typename T, typename G>
  static decltype(auto) call_get(T* object, const G& getter) {
    if constexpr (std::is_invocable_v<const G&, T&>) {
      return std::invoke(getter, *object);
    } else {
      return getter();
    }
  }
  template <typename T, typename S, typename V>
  static void call_set(T* object, const S& setter, const V& v) {
    if constexpr (std::is_invocable_v<const S&, T&, const V&>) {
      std::invoke(setter, *object, v);
    } else {
      setter(v);
    }
  }
  template <typename T>
  static tween_detail::Target checked_target(T* object) {
    if (!object) log_error("Tween step added for a null object; it will do nothing.");
    return tween_detail::Target::of(object);
  }

  template <typename W>
  W& append(std::unique_ptr<W> tweener) {
    W& ref = *tweener;
    if constexpr (requires { ref._trans; }) {
      ref._trans = _default_trans;
      ref._ease = _default_ease;
    }
    add_tweener(std::move(tweener));
    return ref;
  }
  void add_tweener(std::unique_ptr<Tweener> tweener);
  bool can_run(bool tree_paused) const;
  bool bound_node_gone() const { return _bound && !_bound_node.get(); }
  void advance(double delta);
  void start_step(size_t index);
  void finish();
  // A zero-time turn at the end of the frame that made the tween, when it has not run yet.
  void catch_up();

  std::vector<Step> _steps;
  size_t _current = 0;
  SceneTree* _tree = nullptr;  // the tree that processes it, which outlives that processing
  Weak<Node> _bound_node;
  bool _bound = false;
  uint64_t _last_frame = ~uint64_t(0);
  Transition _default_trans = Transition::kLinear;
  EaseType _default_ease = EaseType::kInOut;
  TweenPauseMode _pause_mode = TweenPauseMode::kBound;
  double _speed = 1.0;
  double _total_elapsed = 0;
  double _loop_elapsed = 0;
  int _loops = 1;
  int _loops_done = 0;
  bool _parallel_default = false;
  bool _next_parallel = false;
  bool _next_chain = false;
  bool _started = false;
  bool _running = true;
  bool _finished = false;
  bool _killed = false;
};

// `co_await tween;` resumes when the tween finishes (at once when it already has); it keeps the
// tween alive meanwhile.
struct TweenAwaiter {
  Ref<Tween> tween;
  detail::SignalAwaiter<> inner;
  explicit TweenAwaiter(Ref<Tween> t) : tween(std::move(t)), inner(&tween->finished) {}
  bool await_ready() const noexcept;
  template <typename P>
  void await_suspend(std::coroutine_handle<P> h) {
    inner.await_suspend(h);
  }
  void await_resume() {}
};
inline TweenAwaiter operator co_await(Ref<Tween> t) {
  return TweenAwaiter(std::move(t));
}

}  // namespace engine

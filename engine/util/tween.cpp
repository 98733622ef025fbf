/*
 * Builds tweens and walks their steps through time. tree_process, custom_step and catch_up each
 * check the tween's state, then hand advance a delta (zero from catch_up), which it gives to the
 * tweeners of the current step; what they leave over goes into the next step. A tweener answers -1
 * while it needs more time, otherwise the seconds left. Callbacks and signal handlers may change
 * _killed, _running or _started midway, so advance rereads these flags before it goes on.
 */
#include "engine/util/tween.h"

namespace engine {

using tween_detail::kTimeEpsilon;

// --- tweeners ---

double IntervalTweener::step(double delta) {
  _elapsed += delta;
  if (_elapsed + kTimeEpsilon < _duration) return -1;
  _done = true;
  // The epsilon can accept a time a hair short of the duration; unclamped, the tiny negative
  // result would read as unfinished. For a 0.5 s interval at 0.48 s, a delta of 0.05 leaves 0.03.
  return std::max(0.0, _elapsed - _duration);
}

double CallbackTweener::step(double delta) {
  _elapsed += delta;
  if (_elapsed + kTimeEpsilon < _delay) return -1;
  _done = true;
  // Done before the call: the callback may kill, stop or restart the tween.
  const double left = std::max(0.0, _elapsed - _delay);
  // With a freed target the call is skipped, yet the tweener still counts as done and later steps
  // run.
  if (_fn && _target.alive()) _fn();
  return left;
}

// --- building ---

IntervalTweener& Tween::tween_interval(double seconds) {
  return append(std::unique_ptr<IntervalTweener>(new IntervalTweener(seconds)));
}

CallbackTweener& Tween::tween_callback(std::function<void()> fn) {
  return append(
      std::unique_ptr<CallbackTweener>(new CallbackTweener(std::move(fn), tween_detail::Target{})));
}

void Tween::add_tweener(std::unique_ptr<Tweener> tweener) {
  if (_finished || _killed) {
    log_error("A step was added to a tween that has %s; it will not run.",
              _finished ? "finished" : "been killed");
  }
  // chain() wins over parallel mode, and the first tweener opens a step whatever the flags say, as
  // there is none to join. Both flags are then cleared, so they affect this one tweener only.
  const bool alongside = !_steps.empty() && !_next_chain && (_next_parallel || _parallel_default);
  _next_parallel = false;
  _next_chain = false;
  if (alongside) {
    _steps.back().tweeners.push_back(std::move(tweener));
  } else {
    _steps.emplace_back();
    _steps.back().tweeners.push_back(std::move(tweener));
  }
}

Tween* Tween::set_parallel(bool parallel) {
  _parallel_default = parallel;
  return this;
}

Tween* Tween::parallel() {
  _next_parallel = true;
  _next_chain = false;
  return this;
}

Tween* Tween::chain() {
  _next_chain = true;
  _next_parallel = false;
  return this;
}

Tween* Tween::set_trans(Transition trans) {
  _default_trans = trans;
  return this;
}

Tween* Tween::set_ease(EaseType ease) {
  _default_ease = ease;
  return this;
}

Tween* Tween::set_loops(int loops) {
  _loops = std::max(0, loops);
  return this;
}

Tween* Tween::set_speed_scale(double scale) {
  _speed = std::max(0.0, scale);
  return this;
}

Tween* Tween::set_pause_mode(TweenPauseMode mode) {
  _pause_mode = mode;
  return this;
}

Tween* Tween::bind_node(Node* node) {
  // The weak reference alone can't tell a freed node from no node, so _bound records that there
  // was one. Passing null unbinds the tween.
  _bound_node = Weak<Node>(node);
  _bound = node != nullptr;
  return this;
}

// --- control ---

void Tween::kill() {
  _killed = true;
  _running = false;
}

void Tween::pause() {
  _running = false;
}

void Tween::play() {
  if (is_valid()) _running = true;
}

void Tween::stop() {
  _running = false;
  // Sends the next advance back through start_step(0), which resets the first step's tweeners.
  _started = false;
  _current = 0;
  _loops_done = 0;
  _total_elapsed = 0;
  _loop_elapsed = 0;
}

bool Tween::is_valid() const {
  return !_finished && !_killed && !bound_node_gone();
}

int Tween::get_loops_left() const {
  if (_loops == 0) return -1;
  return std::max(0, _loops - _loops_done);
}

bool Tween::can_run(bool tree_paused) const {
  if (!_running) return false;
  if (_bound && _pause_mode == TweenPauseMode::kBound) {
    // A live bound node decides alone here; tree_paused counts only when this branch is not taken.
    if (const Node* node = _bound_node.get()) return node->can_process();
  }
  return !tree_paused || _pause_mode == TweenPauseMode::kProcess;
}

// --- running ---

bool Tween::tree_process(double delta, bool tree_paused) {
  if (_finished || _killed) return false;
  if (bound_node_gone()) {
    kill();  // silently: no `finished` for a tween whose node is gone
    return false;
  }
  if (!can_run(tree_paused)) return true;
  // Noted before advancing, so that catch_up gives no second turn in the same frame.
  if (_tree) _last_frame = _tree->get_frame();
  advance(delta * _speed);
  return !_finished && !_killed;
}

bool Tween::custom_step(double delta) {
  if (!is_valid()) {
    if (bound_node_gone()) kill();
    return false;
  }
  // Signals sent on the way may drop the last other reference to this tween.
  Ref<Tween> keep = std::static_pointer_cast<Tween>(weak_from_this().lock());
  advance(std::max(0.0, delta) * _speed);
  return is_valid();
}

void Tween::catch_up() {
  if (!_tree || _last_frame == _tree->get_frame()) return;
  if (_finished || _killed || bound_node_gone()) return;
  if (!can_run(_tree->is_paused())) return;
  _last_frame = _tree->get_frame();
  advance(0);
}

void Tween::start_step(size_t index) {
  for (auto& t : _steps[index].tweeners) t->start();
}

void Tween::finish() {
  // Set before the signal, so its handlers already see a finished tween.
  _finished = true;
  _running = false;
  finished.emit();
}

void Tween::advance(double delta) {
  if (!_started) {
    _started = true;
    _running = true;
    if (_steps.empty()) {
      finish();  // nothing to do: done at once, so that waiters go on
      return;
    }
    _current = 0;
    _loops_done = 0;
    _loop_elapsed = 0;
    start_step(0);
  }
  _total_elapsed += delta;
  double left = delta;
  for (;;) {
    // Index loops: callbacks may add tweeners (and grow the vectors) while they run.
    double left_after = left;
    bool step_done = true;
    for (size_t i = 0; i < _steps[_current].tweeners.size(); ++i) {
      Tweener* tw = _steps[_current].tweeners[i].get();
      if (tw->_done) continue;
      const double rest = tw->step(left);
      if (_killed || !_running || !_started) return;  // killed, paused or stopped by a callback
      if (rest < 0) {
        step_done = false;
      } else {
        // The longest tweener sets what is left: with a delta of 0.5, tweeners of 0.2 and 0.3 s
        // leave 0.3 and 0.2, and 0.2 goes on.
        left_after = std::min(left_after, rest);
      }
    }
    if (!step_done) {
      _loop_elapsed += left;
      return;
    }
    // Counts only the time this step used; the rest belongs to what follows, perhaps the next
    // loop.
    _loop_elapsed += left - left_after;
    left = left_after;
    step_finished.emit(int(_current));
    if (_killed || !_running || !_started) return;
    if (++_current < _steps.size()) {
      start_step(_current);
      continue;
    }
    ++_loops_done;
    loop_finished.emit(_loops_done - 1);
    if (_killed || !_running || !_started) return;
    if (_loops > 0 && _loops_done >= _loops) {
      finish();
      return;
    }
    // Such a loop would use up no time and keep this for loop from ever returning. A finite count
    // ends by itself, so it is let through.
    if (_loops == 0 && _loop_elapsed <= kTimeEpsilon) {
      log_error("A tween that loops forever takes no time per loop; it was stopped.");
      kill();
      return;
    }
    _loop_elapsed = 0;
    _current = 0;
    start_step(0);
  }
}

bool TweenAwaiter::await_ready() const noexcept {
  // A finished tween does not emit `finished` again, so waiting for it now would never resume.
  return tween->is_finished();
}

// --- where tweens come from ---

Ref<Tween> SceneTree::create_tween() {
  auto tween = make_ref<Tween>();
  tween->_tree = this;
  add_process_item(tween);
  // A tween made after this frame's tween phase still gets its zero-time turn in this frame.
  call_deferred([tween] { tween->catch_up(); });
  return tween;
}

Ref<Tween> Node::create_tween() {
  // A node outside the tree falls back on the current one. With neither, the tween is returned
  // bound but no tree processes it; custom_step can still move it.
  SceneTree* tree = get_tree() ? get_tree() : SceneTree::current();
  if (!tree) {
    log_error("Cannot create a tween for node %s: there is no scene tree.", get_name());
    auto tween = make_ref<Tween>();
    tween->bind_node(this);
    return tween;
  }
  Ref<Tween> tween = tree->create_tween();
  tween->bind_node(this);
  return tween;
}

}  // namespace engine

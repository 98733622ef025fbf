/*
 * Tracks which coroutine task is current on a thread, which scope lists it and when its frame is
 * destroyed. A promise links itself into its scope on construction and unlinks on destruction,
 * while parent and child pointers join an awaiting task to the awaited one. Cancelling destroys an
 * idle chain from its root at once; a chain with a running frame is marked and queued, then
 * destroyed when the outermost resume_task returns or reap_cancelled is called.
 */
#include "engine/core/task.h"

#include <algorithm>
#include <vector>

#include "engine/core/object.h"

namespace engine {
namespace detail {

TaskScope*& spawn_scope_slot() {
  static thread_local TaskScope* slot = nullptr;
  return slot;
}

namespace {
thread_local PromiseBase* g_current = nullptr;
thread_local int g_resume_depth = 0;
thread_local std::vector<PromiseBase*> g_reap;
thread_local TaskScope* g_default_scope = nullptr;

bool chain_busy(PromiseBase* root) {
  for (PromiseBase* q = root; q; q = q->child)
    if (q->running) return true;
  return false;
}

PromiseBase* chain_root(PromiseBase* p) {
  while (p->parent) p = p->parent;
  return p;
}

// Detaches the Task handle first, or its destructor would later use a frame that is gone. Awaited
// children go when the Task handles held in the root frame are destroyed.
void destroy_root(PromiseBase* root) {
  if (root->owner) {
    root->owner->promise = nullptr;
    root->owner->handle = nullptr;
    root->owner = nullptr;
  }
  root->handle.destroy();
}

}  // namespace

TaskScope& task_scope_of(Object& o) {
  return o.task_scope();
}

TaskScope* current_scope() {
  return g_current ? g_current->scope : nullptr;
}

TaskScope* default_scope() {
  if (g_default_scope) return g_default_scope;
  static thread_local TaskScope fallback;
  return &fallback;
}

void set_default_scope(TaskScope* scope) {
  g_default_scope = scope;
}

PromiseBase::PromiseBase() : PromiseBase(nullptr) {}

PromiseBase::PromiseBase(TaskScope* s) {
  // spawn() names the scope of the task it creates (not of that task's children).
  if (TaskScope*& slot = spawn_scope_slot()) {
    s = slot;
    slot = nullptr;
  }
  // Reached with null when neither spawn() nor the constructor argument named a scope; the slot
  // wins over the argument.
  if (!s) s = current_scope();
  if (!s) s = default_scope();
  scope = s;
  scope_next = s->_head;
  if (scope_next) scope_next->scope_prev = this;
  s->_head = this;
}

PromiseBase::~PromiseBase() {
  if (scope) {
    if (scope_prev)
      scope_prev->scope_next = scope_next;
    else
      scope->_head = scope_next;
    if (scope_next) scope_next->scope_prev = scope_prev;
    scope = nullptr;
  }
  if (reaping) std::erase(g_reap, this);
  if (child && child->parent == this) child->parent = nullptr;
  if (g_current == this) g_current = saved_current;
}

void PromiseBase::on_suspend() {
  running = false;
  if (first_run) {
    first_run = false;
    // The first run starts by a plain call, not through resume_task, so the task itself must give
    // the starter its place back.
    g_current = saved_current;
  }
}

void InitialAwaiter::await_resume() const noexcept {
  p->saved_current = g_current;
  g_current = p;
}

std::coroutine_handle<> FinalAwaiter::final_transfer(PromiseBase* p) noexcept {
  p->done = true;
  p->running = false;
  if (p->first_run) {
    p->first_run = false;
    g_current = p->saved_current;
  }
  if (PromiseBase* parent = p->parent) {
    parent->child = nullptr;
    // A cancelled parent stays suspended, and the reaper destroys it.
    if (parent->cancelled) return std::noop_coroutine();
    parent->running = true;
    g_current = parent;
    return parent->handle;
  }
  if (!p->owner && !p->reaping) {
    p->handle.destroy();  // dropped and finished: nobody will read the result
  }
  return std::noop_coroutine();
}

void resume_task(PromiseBase* p) {
  if (p->cancelled || p->done) return;
  PromiseBase* saved = g_current;
  g_current = p;
  p->running = true;
  ++g_resume_depth;
  p->handle.resume();
  --g_resume_depth;
  g_current = saved;
  // Only at depth 0, since a nested resume still has outer task frames on the stack.
  if (g_resume_depth == 0 && !g_reap.empty()) reap_cancelled();
}

void schedule_reap(PromiseBase* p) {
  for (PromiseBase* q = p; q; q = q->child) q->cancelled = true;
  if (!p->reaping) {
    p->reaping = true;
    g_reap.push_back(p);
  }
}

void cancel_chain(PromiseBase* p) {
  PromiseBase* root = chain_root(p);
  if (chain_busy(root)) {
    schedule_reap(root);
    return;
  }
  destroy_root(root);
}

void reap_cancelled() {
  // Destroying a frame may cancel others; loop until nothing reapable is left.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < g_reap.size(); ++i) {
      PromiseBase* root = g_reap[i];
      if (root->parent) {  // became part of a larger chain: reap from its root
        PromiseBase* r = chain_root(root);
        root->reaping = false;
        g_reap.erase(g_reap.begin() + long(i));
        schedule_reap(r);
        again = true;
        break;
      }
      if (chain_busy(root)) continue;
      root->reaping = false;
      // The entry leaves the queue before the frame is destroyed, because destructors may change
      // g_reap; the scan then restarts for the same reason.
      g_reap.erase(g_reap.begin() + long(i));
      destroy_root(root);
      again = true;
      break;
    }
  }
}

}  // namespace detail

void TaskScope::cancel() {
  // Reads _head anew each round, as destroying one chain can unlink other tasks of this scope.
  while (detail::PromiseBase* p = _head) {
    // Unlink first: a frame still on the stack is destroyed later, outside this scope.
    _head = p->scope_next;
    if (_head) _head->scope_prev = nullptr;
    p->scope = nullptr;
    p->scope_next = p->scope_prev = nullptr;
    detail::cancel_chain(p);
  }
}

int TaskScope::size() const {
  int n = 0;
  for (auto* p = _head; p; p = p->scope_next) ++n;
  return n;
}

}  // namespace engine

/*
 * Keeps at most one waiting operation for each real path and lets a single thread carry them out
 * one by one. The free functions turn a path into a real one and pass it to the one Writer. An
 * operation goes from _queued and _order to _running and is dropped when it ends; _mutex guards
 * all three, while the disk work runs with the lock released. _wake tells the thread of new work
 * or the end, and _done tells waiting callers that an operation landed or was dropped.
 */
#include "engine/io/file_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/io/file_writer_internal.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

using detail::Queued;

struct Op {
  std::string real;
  bool removal = false;
  std::string content;
  std::string shown;  // the caller's name of the path, for the log
  std::string failure_text;

  Queued kind() const { return removal ? Queued::kRemoval : Queued::kWrite; }
  // Two removals match whatever their content; two writes match only when their bytes do. The log
  // texts play no part.
  bool same_result(const Op& o) const {
    return removal == o.removal && (removal || content == o.content);
  }
};

std::string parent_of(const std::string& real) {
  const size_t slash = real.rfind('/');
  return slash == std::string::npos ? std::string() : real.substr(0, slash);
}

class Writer {
 public:
  static Writer& get() {
    static Writer writer;
    return writer;
  }

  // Whatever is still queued lands before the thread ends.
  ~Writer() {
    {
      // Set under the lock: otherwise the thread could test the flag just before it changes, miss
      // the notify and sleep on, and join() would never return.
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
  }

  void queue(Op op) {
    {
      std::lock_guard lock(_mutex);
      auto it = _queued.find(op.real);
      if (it != _queued.end()) {
        // The last one wins, in the place the path already holds.
        it->second = std::move(op);
      } else if (_running && _running->real == op.real && _running->same_result(op)) {
        return;  // the write under way already leaves these bytes
      } else {
        _order.push_back(op.real);
        // op is moved into the map by the same call that needs its path as the key, so the key is
        // copied out first.
        std::string key = op.real;
        _queued.emplace(std::move(key), std::move(op));
        _count.fetch_add(1, std::memory_order_release);
      }
      if (!_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    _wake.notify_one();
  }

  void flush() {
    std::unique_lock lock(_mutex);
    // Work that other threads queue during the wait is waited for as well.
    _done.wait(lock, [this] { return _order.empty() && !_running; });
  }

  size_t pending() const { return _count.load(std::memory_order_acquire); }

  Queued state(const std::string& real, std::string* content) {
    if (pending() == 0) return Queued::kNone;
    std::lock_guard lock(_mutex);
    const Op* op = find(real);
    if (!op) return Queued::kNone;
    if (content && !op->removal) *content = op->content;
    return op->kind();
  }

  // Returns the kind of the newest operation. With a write of the path running and a removal
  // queued, it drops the removal, waits for the write and returns kRemoval.
  Queued supersede(const std::string& real) {
    if (pending() == 0) return Queued::kNone;
    std::unique_lock lock(_mutex);
    const Op* op = find(real);
    // Taken before the erase below, which would leave op pointing at a destroyed entry.
    const Queued was = op ? op->kind() : Queued::kNone;
    auto it = _queued.find(real);
    if (it != _queued.end()) {
      _queued.erase(it);
      _order.erase(std::find(_order.begin(), _order.end(), real));
      _count.fetch_sub(1, std::memory_order_release);
      // Dropping the last queued path can be what flush() or settle() is waiting for.
      _done.notify_all();
    }
    // Without this wait the running write could still rename its bytes over what the caller is
    // about to put there.
    _done.wait(lock, [&] { return !(_running && _running->real == real); });
    return was;
  }

  void settle(const std::string& real) {
    if (pending() == 0) return;
    std::unique_lock lock(_mutex);
    _done.wait(lock, [&] { return !find(real); });
  }

  std::vector<std::pair<std::string, bool>> in_dir(std::string dir) {
    std::vector<std::pair<std::string, bool>> out;
    if (pending() == 0) return out;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    std::lock_guard lock(_mutex);
    // The running operation first: a queued one for the same path is newer.
    std::map<std::string, bool> names;
    auto add = [&](const Op& op) {
      // For dir "/u/a" the path "/u/a/b.txt" gives the name "b.txt" (substr from 4 + 1);
      // "/u/a/c/d.txt" has another parent and is passed over.
      if (parent_of(op.real) == dir) names[op.real.substr(dir.size() + 1)] = !op.removal;
    };
    if (_running) add(*_running);
    for (const auto& [real, op] : _queued) add(op);
    out.assign(names.begin(), names.end());
    return out;
  }

 private:
  Writer() = default;

  // The newest operation for `real`, queued or running. Under the lock.
  const Op* find(const std::string& real) const {
    auto it = _queued.find(real);
    if (it != _queued.end()) return &it->second;
    if (_running && _running->real == real) return &*_running;
    return nullptr;
  }

  void run() {
    std::unique_lock lock(_mutex);
    for (;;) {
      _wake.wait(lock, [this] { return _stopping || !_order.empty(); });
      if (_order.empty()) return;  // stopping, and everything has landed
      auto it = _queued.find(_order.front());
      _order.pop_front();
      // Moved under the lock, so a reader finds the operation in _queued or in _running, with no
      // gap between them.
      _running = std::move(it->second);
      _queued.erase(it);
      lock.unlock();
      // Other threads only read the running operation while it runs.
      perform(*_running);
      lock.lock();
      // Cleared only after the disk work, so a reader that finds no operation can go by the file
      // itself.
      _running.reset();
      _count.fetch_sub(1, std::memory_order_release);
      _done.notify_all();
    }
  }

  static void perform(const Op& op) {
    bool ok = true;
    if (op.removal) {
      // A file that is already gone counts as removed.
      ok = ::remove(op.real.c_str()) == 0 || errno == ENOENT;
      if (!ok) log_error("Failed to remove %s: %s", op.shown, std::strerror(errno));
    } else {
      ok = detail::atomic_write_real(op.real, op.content, op.shown) == Error::kOk;
    }
    if (!ok && !op.failure_text.empty()) log_error("%s", op.failure_text);
  }

  mutable std::mutex _mutex;
  std::condition_variable _wake;                // something queued, or the end
  std::condition_variable _done;                // an operation landed or was dropped
  std::deque<std::string> _order;               // queued paths, oldest first
  std::unordered_map<std::string, Op> _queued;  // the newest operation of each queued path
  std::optional<Op> _running;
  // Equals _order.size() plus one while an operation runs; replacing a queued one leaves it as it
  // is. Atomic, so pending() needs no lock.
  std::atomic<size_t> _count{0};  // queued and running
  bool _stopping = false;
  std::thread _thread;
};

Error queue(const std::string& path, Op op) {
  op.real = globalize_path(path);
  if (op.real.empty() || op.real.back() == '/') return Error::kInvalidPath;
  op.shown = localize_path(path);
  Writer::get().queue(std::move(op));
  return Error::kOk;
}

}  // namespace

Error write_file_async(const std::string& path, std::string content, std::string failure_text) {
  Op op;
  op.content = std::move(content);
  op.failure_text = std::move(failure_text);
  return queue(path, std::move(op));
}

Error remove_file_async(const std::string& path) {
  Op op;
  op.removal = true;
  return queue(path, std::move(op));
}

void flush_file_writes() {
  Writer::get().flush();
}

size_t pending_file_writes() {
  return Writer::get().pending();
}

namespace detail {

Queued queued_state(const std::string& real, std::string* content) {
  return Writer::get().state(real, content);
}

Queued supersede_queued(const std::string& real) {
  return Writer::get().supersede(real);
}

void settle_queued(const std::string& real) {
  Writer::get().settle(real);
}

std::vector<std::pair<std::string, bool>> queued_in_dir(const std::string& real_dir) {
  return Writer::get().in_dir(real_dir);
}

}  // namespace detail
}  // namespace engine

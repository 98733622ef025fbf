#pragma once
// A pool of reusable objects, for things made and dropped often (bullets, particles, tiles).
//
// acquire() hands out a kept object or makes a new one; release() takes it back, resets it and
// keeps it while fewer than `capacity` are kept, and destroys it otherwise. The pool owns only the
// objects it keeps; an acquired object belongs to the caller (for a node: to its parent, until it
// is removed and released again).
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class ObjectPool {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Reset = std::function<void(T&)>;

  explicit ObjectPool(size_t capacity, Factory factory = nullptr, Reset reset = nullptr)
      : _capacity(capacity), _factory(std::move(factory)), _reset(std::move(reset)) {}

  std::unique_ptr<T> acquire() {
    if (!_free.empty()) {
      std::unique_ptr<T> object = std::move(_free.back());
      _free.pop_back();
      return object;
    }
    return make();
  }

  // A null object is ignored.
  void release(std::unique_ptr<T> object) {
    if (!object) return;
    if (_free.size() >= _capacity) return;  // destroyed here
    if (_reset) _reset(*object);
    _free.push_back(std::move(object));
  }

  // Makes objects up front (up to the capacity) so the first acquisitions cost nothing.
  void prewarm(size_t count) {
    while (_free.size() < count && _free.size() < _capacity) {
      std::unique_ptr<T> object = make();
      if (!object) return;
      _free.push_back(std::move(object));
    }
  }

  size_t available() const { return _free.size(); }
  size_t capacity() const { return _capacity; }
  // How many objects the pool has made in its life (kept or handed out).
  size_t created() const { return _created; }
  void set_capacity(size_t capacity) {
    _capacity = capacity;
    if (_free.size() > _capacity) _free.resize(_capacity);
  }
  void clear() { _free.clear(); }

 private:
  std::unique_ptr<T> make() {
    ++_created;
    if (_factory) return _factory();
    if constexpr (std::is_default_constructible_v<T>) return std::make_unique<T>();
    return nullptr;
  }

  size_t _capacity;
  Factory _factory;
  Reset _reset;
  std::vector<std::unique_ptr<T>> _free;
  size_t _created = 0;
};

}  // namespace engine

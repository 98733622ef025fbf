#pragma once
// Objects with a liveness token, weak handles, and shared (reference-counted) values.
#include <memory>
#include <type_traits>

namespace engine {

class Object;
class TaskScope;

namespace detail {
struct LifeToken {
  Object* object = nullptr;
};
}  // namespace detail

// Base of every node and of anything a signal, a task or a weak handle may refer to.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<detail::LifeToken>& life_token() const { return _life; }
  // The scope that the object's member coroutines run in; it ends with the object.
  TaskScope& task_scope();
  // Ends every coroutine running in this object's scope without resuming it.
  void cancel_tasks();

 private:
  std::shared_ptr<detail::LifeToken> _life;
  std::unique_ptr<TaskScope> _scope;
};

// A handle that tells whether the object still exists.
template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) {  // NOLINT: implicit on purpose, like a raw pointer
    if (object) _token = static_cast<const Object*>(object)->life_token();
    _ptr = object;
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Weak(const Weak<U>& other) : Weak(other.get()) {}

  T* get() const {
    auto t = _token.lock();
    return (t && t->object) ? _ptr : nullptr;
  }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool is_valid() const { return get() != nullptr; }
  void reset() {
    _token.reset();
    _ptr = nullptr;
  }
  bool operator==(const Weak& o) const { return get() == o.get(); }

 private:
  std::weak_ptr<detail::LifeToken> _token;
  T* _ptr = nullptr;
};

// Base of shared values that travel in dictionaries (snapshots, resources).
class RefCounted : public Object, public std::enable_shared_from_this<RefCounted> {
 public:
  ~RefCounted() override = default;
};

template <typename T>
using Ref = std::shared_ptr<T>;

template <typename T, typename... Args>
Ref<T> make_ref(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace engine

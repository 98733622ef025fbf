/*
 * Gives each object a shared liveness token for weak handles to check, and a task scope created on
 * first use.
 */
#include "engine/core/object.h"

#include "engine/core/task.h"

namespace engine {

Object::Object() : _life(std::make_shared<detail::LifeToken>()) {
  _life->object = this;
}

Object::~Object() {
  // Cleared first, so weak handles already read null while the scope is torn down.
  _life->object = nullptr;
  _scope.reset();
}

TaskScope& Object::task_scope() {
  if (!_scope) _scope = std::make_unique<TaskScope>();
  return *_scope;
}

void Object::cancel_tasks() {
  if (_scope) _scope->cancel();
}

}  // namespace engine

#pragma once
// Platform plugins (channel SDKs, ad networks, a phone bridge), found by name. A plugin takes
// calls by method name with positional arguments and reports back through named signals whose
// one value is the array of the report's arguments:
//   plugin->call("login");
//   Array report = co_await plugin->signal("login_completed");
// A plugin never emits inside the call that causes the report: reports are posted to the main
// loop and arrive on a later turn, so code may call first and await after.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"

namespace engine {

class Plugin : public Object {
 public:
  explicit Plugin(std::string name) : _name(std::move(name)) {}
  ~Plugin() override = default;

  const std::string& get_name() const { return _name; }
  virtual bool has_method(std::string_view method) const = 0;

  // Calls a method with positional arguments; an unknown method gives null (and is logged by
  // the plugin).
  template <typename... A>
  Variant call(const std::string& method, A&&... args) {
    return call_array(method, Array{Variant(std::forward<A>(args))...});
  }
  virtual Variant call_array(const std::string& method, const Array& args) = 0;

  // The signal of that name, made on first use (awaiting code may subscribe before any report).
  Signal<Array>& signal(const std::string& name);
  bool has_signal_connections(const std::string& name) const;

  // Posts a report to the main loop; it is emitted on the `frames`-th turn from now (0 and 1
  // both mean the next turn), unless the plugin is gone by then. Safe from any thread.
  void emit_later(const std::string& signal_name, Array args, int frames = 0);

 private:
  std::string _name;
  std::map<std::string, std::unique_ptr<Signal<Array>>, std::less<>> _signals;
};

// The plugins present in this build and on this device. A desktop build has none; tests
// register fakes.
class PluginRegistry {
 public:
  Plugin* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // Adds a plugin, replacing one of the same name; returns it.
  Plugin* add(std::unique_ptr<Plugin> plugin);
  template <typename T>
  T* add(std::unique_ptr<T> plugin) {
    T* raw = plugin.get();
    add(std::unique_ptr<Plugin>(std::move(plugin)));
    return raw;
  }
  std::unique_ptr<Plugin> remove(std::string_view name);
  void clear();
  std::vector<std::string> names() const;

 private:
  std::vector<std::unique_ptr<Plugin>> _plugins;
};

}  // namespace engine

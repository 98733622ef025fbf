/*
 * Delivers plugin reports through named signals and owns the registered plugins. A report becomes
 * a shared record that is posted to the main queue and reposted until its turns run out; only then
 * is the signal looked up and emitted. The record carries the plugin's life token, so a plugin
 * destroyed in between is left alone.
 */
#include "engine/os/plugin.h"

#include <algorithm>

#include "engine/core/main_queue.h"

namespace engine {

Signal<Array>& Plugin::signal(const std::string& name) {
  auto it = _signals.find(name);
  // Each signal sits behind a unique_ptr in the map, so a returned reference stays valid while
  // other names are added.
  if (it == _signals.end()) it = _signals.emplace(name, std::make_unique<Signal<Array>>()).first;
  return *it->second;
}

bool Plugin::has_signal_connections(const std::string& name) const {
  auto it = _signals.find(name);
  return it != _signals.end() && it->second->connection_count() > 0;
}

namespace {

struct PendingReport {
  std::weak_ptr<detail::LifeToken> plugin;
  Plugin* raw;
  std::string signal;
  Array args;
  int turns_left;
};

void deliver(std::shared_ptr<PendingReport> report) {
  auto token = report->plugin.lock();
  if (!token || !token->object) return;  // the plugin went away
  // With turns_left = 3, the first two runs repost the record (3 to 2, 2 to 1) and the third
  // emits.
  if (--report->turns_left > 0) {
    post_to_main([report] { deliver(report); });
    return;
  }
  report->raw->signal(report->signal).emit(report->args);
}

}  // namespace

void Plugin::emit_later(const std::string& signal_name, Array args, int frames) {
  auto report = std::make_shared<PendingReport>(
      PendingReport{life_token(), this, signal_name, std::move(args), std::max(frames, 1)});
  post_to_main([report] { deliver(report); });
}

Plugin* PluginRegistry::find(std::string_view name) const {
  for (const auto& p : _plugins)
    if (p->get_name() == name) return p.get();
  return nullptr;
}

Plugin* PluginRegistry::add(std::unique_ptr<Plugin> plugin) {
  if (!plugin) return nullptr;
  // Destroys an earlier plugin of this name, so pointers to it that find() gave out end here.
  remove(plugin->get_name());
  _plugins.push_back(std::move(plugin));
  return _plugins.back().get();
}

std::unique_ptr<Plugin> PluginRegistry::remove(std::string_view name) {
  for (size_t i = 0; i < _plugins.size(); ++i) {
    if (_plugins[i]->get_name() != name) continue;
    std::unique_ptr<Plugin> out = std::move(_plugins[i]);
    _plugins.erase(_plugins.begin() + long(i));
    return out;
  }
  return nullptr;
}

void PluginRegistry::clear() {
  _plugins.clear();
}

std::vector<std::string> PluginRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& p : _plugins) out.push_back(p->get_name());
  return out;
}

}  // namespace engine

#include "global/scene_registry.h"

#include <unordered_map>

#include "engine/core/log.h"

namespace app {

namespace {

std::unordered_map<std::string, SceneRegistry::Builder>& table() {
  static std::unordered_map<std::string, SceneRegistry::Builder> t;
  return t;
}

// The app's scenes go in before anything else is read or written, so a test's own entry
// replaces a shipped one instead of being replaced by it.
std::unordered_map<std::string, SceneRegistry::Builder>& scenes() {
  static bool started = false;
  if (!started) {
    started = true;
    register_app_scenes();
  }
  return table();
}

}  // namespace

void SceneRegistry::register_scene(const std::string& path, Builder builder) {
  if (path.empty() || !builder) {
    engine::log_error("Scene registry: refused an empty path or builder");
    return;
  }
  scenes()[path] = std::move(builder);
}

void SceneRegistry::unregister_scene(const std::string& path) {
  scenes().erase(path);
}

bool SceneRegistry::has_scene(const std::string& path) {
  return scenes().count(path) != 0;
}

std::unique_ptr<engine::Node> SceneRegistry::instantiate(const std::string& path) {
  auto& s = scenes();
  auto it = s.find(path);
  if (it == s.end()) {
    engine::log_error("No scene at %s", path);
    return nullptr;
  }
  std::unique_ptr<engine::Node> node = it->second();
  if (!node) engine::log_error("The scene at %s built nothing", path);
  return node;
}

void SceneRegistry::_wrong_type(const std::string& path) {
  engine::log_error("The scene at %s is not of the expected class", path);
}

}  // namespace app

#pragma once
// Scenes by path. A class made from a scene keeps the scene's path in `PATH`
// ("client/pages/home/home_page"); the registry maps each path to a builder that creates the
// node tree with its exported values set. Pages are found through it by their page path.
//
// The app's own scenes are registered on first use (register_app_scenes); tests may add or
// replace entries afterwards.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/node.h"

namespace app {

class SceneRegistry {
 public:
  using Builder = std::function<std::unique_ptr<engine::Node>()>;

  // Adds or replaces the builder of a path.
  static void register_scene(const std::string& path, Builder builder);
  // Registers T's own scene: T::PATH built by T's default constructor.
  template <typename T>
  static void register_class() {
    register_scene(T::PATH, [] { return std::unique_ptr<engine::Node>(new T()); });
  }
  static void unregister_scene(const std::string& path);
  static bool has_scene(const std::string& path);
  // A new node tree of the scene; null (logged) when no scene has that path.
  static std::unique_ptr<engine::Node> instantiate(const std::string& path);
  // The same, cast to T; null (logged) when the scene is not a T.
  template <typename T>
  static std::unique_ptr<T> instantiate_as(const std::string& path) {
    std::unique_ptr<engine::Node> node = instantiate(path);
    if (!node) return nullptr;
    if (auto* t = dynamic_cast<T*>(node.get())) {
      node.release();
      return std::unique_ptr<T>(t);
    }
    _wrong_type(path);
    return nullptr;
  }

 private:
  static void _wrong_type(const std::string& path);
};

// Registers every scene the app ships (defined with the app's scene list).
void register_app_scenes();

}  // namespace app

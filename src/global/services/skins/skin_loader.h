#pragma once
// Builds skins from their data files. Two registries, which later subsystems extend:
// - skin classes, by the file's "type" ("ASkin" is always known; the rhythm game registers its
//   song skin), each a factory of an empty skin that the loader then fills;
// - skin resource kinds, by the declared "type" of a skin's "resource" (card-skin presets,
//   Klotski patterns, Zuma maps, songs, note designs). A skin whose resource is of a kind that
//   nobody registered yet is skipped with a log line.
// Every load builds a new skin (skins carry the user's unlock state); resources of a kind
// registered without a builder come from ResourceLoader and are shared.
#include <functional>
#include <string>

#include "engine/core/variant.h"
#include "global/services/skins/a_skin.h"

namespace app {

class SkinLoader {
 public:
  using SkinFactory = std::function<engine::Ref<ASkin>()>;
  // Builds the resource from its object ("type" included); `path` is the file it came from (the
  // skin's own file for an inline object). Null when it cannot (the builder logs why).
  using ResourceBuilder = std::function<engine::Ref<engine::Resource>(
      const engine::Dictionary& data, const std::string& path)>;

  // A second registration replaces the first.
  static void register_skin_class(const std::string& type, SkinFactory factory);
  static bool has_skin_class(const std::string& type);
  static void register_resource_kind(const std::string& kind, ResourceBuilder builder);
  // The kind is read by ResourceLoader's loader of the same type: a referenced file through
  // ResourceLoader::load (cached), an inline object through that type's loader.
  static void register_resource_kind(const std::string& kind);
  static bool has_resource_kind(const std::string& kind);
  static void unregister_resource_kind(const std::string& kind);

  enum class Result {
    kSkin,      // built
    kNotASkin,  // not JSON, or a "type" that is no skin class: left out quietly
    kSkipped,   // its resource kind is not registered (logged)
    kBroken,    // a skin with bad fields or a resource that failed (logged)
  };
  // The skin of the file at `path`, or null with the reason in `result`.
  static engine::Ref<ASkin> load(const std::string& path, Result* result = nullptr);
  // The skin of an already-read object (`path` for messages and inline resources).
  static engine::Ref<ASkin> build(const engine::Dictionary& data, const std::string& path,
                                  Result* result = nullptr);
};

}  // namespace app

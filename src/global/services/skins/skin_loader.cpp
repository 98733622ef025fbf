/*
 * Turns a skin's JSON into an object in a fixed order: class, plain fields, game, resource. load
 * reads the file and leaves the rest to build, which also works on data already parsed. Skin
 * classes and resource kinds are looked up in one registry shared by all callers behind a mutex. A
 * skin is returned only together with kSkin; the other results come with null.
 */
#include "global/services/skins/skin_loader.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/io/error.h"
#include "engine/io/json_file.h"
#include "engine/io/paths.h"
#include "global/services/game_info_manager.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Variant;

namespace {

// A registered kind may have an empty builder, which is not the same as a kind that is absent from
// the registry.
struct Kind {
  SkinLoader::ResourceBuilder builder;  // empty: through ResourceLoader
};

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, SkinLoader::SkinFactory> classes;
  std::unordered_map<std::string, Kind> kinds;
  Registry() {
    // The base class is entered here, so plain skins can be built before anything else has
    // registered.
    classes[ASkin::TYPE] = [] { return engine::make_ref<ASkin>(); };
  }
};

Registry& registry() {
  // Built on first use, so registering from another file's static initializer works whatever the
  // order of initialization.
  static Registry r;
  return r;
}

void set_result(SkinLoader::Result* out, SkinLoader::Result r) {
  if (out) *out = r;
}

// The game a skin names: a res:// description path or a bare game name. The catalogue's own
// object when it lists the game, so flags and names are shared.
Ref<GameInfo> resolve_game(const std::string& ref) {
  std::string path = ref;
  if (ref.find('/') == std::string::npos) path = "res://game/" + ref + "/" + ref + ".json";
  std::string name = engine::path_get_file(path);
  if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  if (GameInfoManager* catalogue = GameInfoManager::instance())
    if (Ref<GameInfo> info = catalogue->get_info(name)) return info;
  // Reached without a catalogue or when it does not list the game. The type has to be known to
  // ResourceLoader before the load, so it is registered on demand.
  if (!engine::ResourceLoader::has_type(GameInfo::TYPE)) GameInfo::register_type();
  return engine::ResourceLoader::load_as<GameInfo>(path);
}

}  // namespace

void SkinLoader::register_skin_class(const std::string& type, SkinFactory factory) {
  std::lock_guard lock(registry().mutex);
  // A second registration under the same type replaces the first and affects only skins built
  // afterwards.
  registry().classes[type] = std::move(factory);
}

bool SkinLoader::has_skin_class(const std::string& type) {
  std::lock_guard lock(registry().mutex);
  return registry().classes.count(type) > 0;
}

void SkinLoader::register_resource_kind(const std::string& kind, ResourceBuilder builder) {
  std::lock_guard lock(registry().mutex);
  registry().kinds[kind] = Kind{std::move(builder)};
}

void SkinLoader::register_resource_kind(const std::string& kind) {
  register_resource_kind(kind, ResourceBuilder{});
}

bool SkinLoader::has_resource_kind(const std::string& kind) {
  std::lock_guard lock(registry().mutex);
  return registry().kinds.count(kind) > 0;
}

void SkinLoader::unregister_resource_kind(const std::string& kind) {
  std::lock_guard lock(registry().mutex);
  registry().kinds.erase(kind);
}

Ref<ASkin> SkinLoader::load(const std::string& path, Result* result) {
  engine::Error err = engine::Error::kOk;
  std::optional<Variant> value = engine::load_json_file(path, &err);
  // An unreadable file and valid JSON that is not an object give the same result.
  if (!value || !value->is_dictionary()) {
    set_result(result, Result::kNotASkin);
    return nullptr;
  }
  return build(value->as_dictionary(), path, result);
}

Ref<ASkin> SkinLoader::build(const Dictionary& data, const std::string& path, Result* result) {
  const Variant type = data.get("type");
  // Copied out under the lock and called after its release: the mutex is not recursive, so a
  // factory that used the registry itself would otherwise deadlock.
  SkinFactory factory;
  {
    std::lock_guard lock(registry().mutex);
    if (type.is_string()) {
      auto it = registry().classes.find(type.as_string_ref());
      if (it != registry().classes.end()) factory = it->second;
    }
  }
  // A missing, non-text or unknown type ends here without a log line; the caller learns of it only
  // through the result.
  if (!factory) {
    set_result(result, Result::kNotASkin);
    return nullptr;
  }
  Ref<ASkin> skin = factory();
  if (!skin || !skin->read_fields(data, path)) {
    engine::log_error("Failed to load skin %s", path);
    set_result(result, Result::kBroken);
    return nullptr;
  }
  skin->set_path(path);

  // Leaving the game out is allowed, but an entry that is there must resolve: an empty text, a
  // number or an unknown game makes the whole skin broken.
  if (const Variant* game = data.find("game"); game && !game->is_null()) {
    if (game->is_string() && !game->as_string_ref().empty())
      skin->game = resolve_game(game->as_string());
    if (!skin->game) {
      engine::log_error("Failed to load skin %s: no game %s", path, game->to_string());
      set_result(result, Result::kBroken);
      return nullptr;
    }
  }

  if (const Variant* res = data.find("resource"); res && !res->is_null()) {
    Dictionary res_data;
    // For an inline object this stays the skin's own path, so a builder gets the path of the file
    // its data came from.
    std::string res_path = path;
    bool inline_object = false;
    if (res->is_string()) {
      res_path = res->as_string();
      res_data = engine::load_json_object(res_path);
    } else if (res->is_dictionary()) {
      res_data = res->as_dictionary();
      inline_object = true;
    }
    const Variant kind = res_data.get("type");
    // A resource that is neither a text nor an object, such as a number, leaves res_data empty and
    // so fails here too.
    if (!kind.is_string() || kind.as_string_ref().empty()) {
      engine::log_error("Failed to load skin %s: its resource %s declares no kind", path,
                        res->to_string());
      set_result(result, Result::kBroken);
      return nullptr;
    }
    // The optional tells an unregistered kind, which skips the skin with a warning, from a
    // registered one with an empty builder. The copy also lets the builder run without the lock.
    std::optional<Kind> found;
    {
      std::lock_guard lock(registry().mutex);
      auto it = registry().kinds.find(kind.as_string_ref());
      if (it != registry().kinds.end()) found = it->second;
    }
    if (!found) {
      engine::log_warning("Skipped skin %s: resource kind %s is not registered", path,
                          kind.as_string_ref());
      set_result(result, Result::kSkipped);
      return nullptr;
    }
    // A builder gets the parsed data and takes precedence; without one, ResourceLoader reads the
    // file at res_path itself.
    if (found->builder) {
      skin->resource = found->builder(res_data, res_path);
    } else if (!inline_object) {
      skin->resource = engine::ResourceLoader::load(res_path);
    } else {
      // The resource stays null here, so the check below rejects the skin as broken.
      engine::log_error("Skin %s: an inline resource of kind %s needs a builder", path,
                        kind.as_string_ref());
    }
    if (!skin->resource) {
      engine::log_error("Failed to load skin %s: its resource could not be built", path);
      set_result(result, Result::kBroken);
      return nullptr;
    }
  }
  set_result(result, Result::kSkin);
  return skin;
}

}  // namespace app

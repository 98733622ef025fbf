#include "engine/io/resource_loader.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/json_file.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, ResourceLoader::Loader> loaders;
  std::unordered_map<std::string, Ref<Resource>> cache;
};

// Built at the first call, so types can be registered even during static initialisation.
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void ResourceLoader::register_type(const std::string& type, Loader loader) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.loaders[type] = std::move(loader);
}

bool ResourceLoader::has_type(const std::string& type) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.loaders.count(type) > 0;
}

Ref<Resource> ResourceLoader::load(const std::string& path, Error* error) {
  auto set = [&](Error e) {
    if (error) *error = e;
  };
  Registry& r = registry();
  const bool cacheable = is_res_path(path);
  if (cacheable) {
    std::lock_guard lock(r.mutex);
    auto it = r.cache.find(path);
    if (it != r.cache.end()) {
      set(Error::kOk);
      return it->second;
    }
  }
  Error err = Error::kOk;
  Dictionary data = load_json_object(path, &err);
  if (err != Error::kOk) {
    // load_json_object logs the other failures itself but stays silent on a missing file.
    if (err == Error::kFileNotFound) log_error("Resource not found: %s", path);
    set(err);
    return nullptr;
  }
  const Variant* type = data.find("type");
  if (!type || !type->is_string() || type->as_string_ref().empty()) {
    log_error("Resource %s has no \"type\"", path);
    set(Error::kInvalidData);
    return nullptr;
  }
  Loader loader;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.loaders.find(type->as_string_ref());
    // Copied, so the call below does not depend on the map once the lock is released.
    if (it != r.loaders.end()) loader = it->second;
  }
  if (!loader) {
    log_error("No loader for resource type %s (%s)", type->as_string_ref(), path);
    set(Error::kUnavailable);
    return nullptr;
  }
  // The loader may load the resources it refers to, so no lock is held while it runs.
  Ref<Resource> res = loader(data, path);
  if (!res) {
    log_error("Failed to load resource %s", path);
    set(Error::kInvalidData);
    return nullptr;
  }
  res->set_path(path);
  if (cacheable) {
    std::lock_guard lock(r.mutex);
    r.cache.emplace(path, res);
  }
  set(Error::kOk);
  return res;
}

bool ResourceLoader::exists(const std::string& path) {
  return file_exists(path);
}

// Runs no loader and leaves the cache alone, so it also reads a type that nobody registered.
std::string ResourceLoader::peek_type(const std::string& path) {
  auto text = read_file(path);
  if (!text) return "";
  Dictionary data = parse_json_object(*text);
  return data.get("type").as_string();
}

namespace {
// The file's object, "type" first; false (logged) when the resource cannot be saved.
bool saved_form(const Ref<Resource>& resource, const std::string& path, Dictionary& data) {
  Dictionary fields;
  std::string type = resource ? resource->get_resource_type() : std::string();
  // A null resource has an empty type here and fails the same way as one whose to_data() refuses.
  if (type.empty() || !resource->to_data(fields)) {
    log_error("Resource cannot be saved to %s", path);
    return false;
  }
  // Set first to lead the object; the loop below skips a "type" among the fields, so it cannot
  // replace this one.
  data.set("type", type);
  for (const auto& [key, value] : fields)
    if (!(key.is_string() && key.as_string_ref() == "type")) data.set(key, value);
  return true;
}
}  // namespace

Error ResourceLoader::save_async(const Ref<Resource>& resource, const std::string& path,
                                 bool pretty) {
  Dictionary data;
  if (!saved_form(resource, path, data)) return Error::kInvalidData;
  Error err =
      write_file_async(path, to_json_text(data, pretty), format("Failed to write %s", path));
  // Set once the write is queued, which may be before the file exists.
  if (err == Error::kOk) resource->set_path(path);
  return err;
}

Error ResourceLoader::save(const Ref<Resource>& resource, const std::string& path, bool pretty) {
  if (!resource) return Error::kInvalidData;
  Dictionary data;
  if (!saved_form(resource, path, data)) return Error::kInvalidData;
  Error err = save_json_file(path, data, pretty);
  if (err == Error::kOk) {
    resource->set_path(path);
    if (is_res_path(path)) {
      Registry& r = registry();
      std::lock_guard lock(r.mutex);
      // Replaces a cached object, where the emplace in load() keeps the one already there; later
      // loads then return the object just saved.
      r.cache[path] = resource;
    }
  }
  return err;
}

void ResourceLoader::clear_cache() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.cache.clear();
}

void ResourceLoader::reset() {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.cache.clear();
  // Every type must be registered again before load() can build it.
  r.loaders.clear();
}

}  // namespace engine

#pragma once
// Data resources: JSON files whose "type" names the class that reads them. Subsystems register a
// loader per type; load() finds the file's type, runs its loader and caches the result by path.
//
//   { "type": "Palette", "name": "...", ... }
//
// References to other files inside a resource are res:// paths that its loader loads in turn.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/variant.h"
#include "engine/io/error.h"

namespace engine {

class Resource : public RefCounted {
 public:
  // The path it was loaded from or saved to ("" for one made in code).
  const std::string& get_path() const { return _path; }
  void set_path(const std::string& path) { _path = path; }
  // The "type" written when saved; resources that can be saved override both.
  virtual std::string get_resource_type() const { return ""; }
  // Fills `data` with every field but "type"; false when the resource cannot be saved.
  virtual bool to_data(Dictionary& data) const { return false; }

 private:
  std::string _path;
};

class ResourceLoader {
 public:
  // Builds the resource from the file's object (the "type" key included) or returns null after
  // logging what is wrong. `path` is the file's path, for messages and relative references.
  using Loader = std::function<Ref<Resource>(const Dictionary& data, const std::string& path)>;

  // A second registration of a type replaces the first.
  static void register_type(const std::string& type, Loader loader);
  static bool has_type(const std::string& type);

  // Null (with an error logged) when the file is missing, is not a JSON object, has no "type",
  // has a type without a loader, or its loader fails. res:// results are cached: loading the same
  // path again gives the same object. Other paths (user://) are read afresh each time.
  static Ref<Resource> load(const std::string& path, Error* error = nullptr);
  template <typename T>
  static Ref<T> load_as(const std::string& path) {
    auto res = std::dynamic_pointer_cast<T>(load(path));
    return res;
  }
  // The file exists (a resource file whose loading may still fail).
  static bool exists(const std::string& path);
  // The "type" of the file without loading it ("" when unreadable).
  static std::string peek_type(const std::string& path);

  // Writes the resource as JSON with its "type" first (atomically); sets its path on success.
  static Error save(const Ref<Resource>& resource, const std::string& path, bool pretty = true);
  // The same write queued on the background writer (engine/io/file_writer.h): for saves made
  // often, whose failure is only logged. kInvalidData (logged, nothing queued) when the
  // resource cannot be saved.
  static Error save_async(const Ref<Resource>& resource, const std::string& path,
                          bool pretty = true);

  static void clear_cache();
  // Forgets every loader and the cache (tests).
  static void reset();
};

}  // namespace engine

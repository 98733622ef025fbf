/*
 * Reads files of the user folder and reports each outcome as a UserFileState. read_user_file
 * fetches the text, and the config and JSON loaders parse it. A file that fails at either stage
 * goes to set_aside_user_file, whose result tells the caller whether the path may be written
 * again. The loaders clear their output first and leave it empty on failure, so a caller never
 * sees half-read data. Temporary files from interrupted writes are removed separately, by a walk
 * over a folder.
 */
#include "engine/io/user_file.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Descends through arrays and dictionary values and stops at the first infinity or NaN. Values of
// other kinds pass.
bool all_finite(const Variant& v, int depth = 0) {
  if (depth > 256) return true;  // the JSON reader refuses deeper nesting already
  if (const double* d = v.get_if<double>()) return std::isfinite(*d);
  if (const Array* a = v.get_if<Array>()) {
    for (const Variant& item : *a)
      if (!all_finite(item, depth + 1)) return false;
  } else if (const Dictionary* d = v.get_if<Dictionary>()) {
    for (const auto& [key, value] : *d)
      if (!all_finite(value, depth + 1)) return false;
  }
  return true;
}

// "name.tmp-XXXXXX" after the leading dot: what the atomic write names its temporary file.
bool is_unfinished_write(const std::string& name) {
  if (name.size() < 2 || name.front() != '.') return false;
  const size_t tmp = name.rfind(".tmp-");
  // The marker must follow at least one character of the real name and be followed by exactly six.
  // For ".a.tmp-123456" the size is 13 and the marker is at 2, so 13 - 2 - 5 = 6 and it matches;
  // ".tmp-123456" has the marker at 0 and does not.
  return tmp != std::string::npos && tmp > 1 && name.size() - tmp - 5 == 6;
}

}  // namespace

UserFileState set_aside_user_file(const std::string& path, const std::string& what,
                                  const std::string& reason) {
  const std::string base = path + ".bad";
  std::string target = base;
  // Looks for the first free name, so a file set aside earlier is not replaced.
  for (int i = 2; path_exists(target); ++i) target = base + "." + std::to_string(i);
  Error err = rename_path(path, target);
  // A file that has vanished meanwhile counts as set aside, since nothing is left at the path that
  // a write could destroy.
  if (err == Error::kOk || err == Error::kFileNotFound) {
    log_error("%s: %s; moved to %s", what, reason, localize_path(target));
    return UserFileState::kSetAside;
  }
  log_error("%s: %s; it cannot be moved to %s (%s), so it is left as it is and not written", what,
            reason, localize_path(target), error_string(err));
  return UserFileState::kKept;
}

UserFileState read_user_file(const std::string& path, const std::string& what, std::string& text) {
  text.clear();
  const std::string real = globalize_path(path);
  std::error_code ec;
  // The size is checked before reading so that a huge file is not pulled into memory. 4194304
  // bytes still pass and one more is refused. If the size cannot be found out, the check is
  // skipped and read_file decides.
  if (!real.empty() && fs::is_regular_file(real, ec)) {
    const auto size = fs::file_size(real, ec);
    if (!ec && size > kMaxUserFileSize)
      return set_aside_user_file(path, what,
                                 format("%s: %d bytes, more than the %d a user file may hold",
                                        localize_path(path), size, kMaxUserFileSize));
  }
  Error err = Error::kOk;
  auto data = read_file(path, &err);
  // Must come before the general failure below: a missing file is normal on a first start and is
  // neither logged nor moved.
  if (err == Error::kFileNotFound) return UserFileState::kMissing;
  if (!data)
    return set_aside_user_file(path, what,
                               format("%s: %s", localize_path(path), error_string(err)));
  text = std::move(*data);
  return UserFileState::kLoaded;
}

UserFileState load_user_config(ConfigFile& config, const std::string& path, const std::string& what,
                               const std::string& password) {
  config.clear();
  std::string data;
  UserFileState state = read_user_file(path, what, data);
  if (state != UserFileState::kLoaded) return state;
  const bool encrypted = !password.empty();
  Error err = encrypted ? config.parse_encrypted_pass(data, password, localize_path(path))
                        : config.parse(data);
  if (err != Error::kOk) {
    // The error text is taken before clear() empties the config.
    std::string reason = format("%s: %s", localize_path(path), config.get_error_text());
    config.clear();
    return set_aside_user_file(path, what, reason);
  }
  if (encrypted && config.read_unbound_form()) {
    // Written before files were bound to their role: bind it now, so it is read this way once.
    Error saved = config.save_encrypted_pass(path, password);
    // A failed rewrite is only logged. The values are already in memory, so the result is still
    // kLoaded.
    if (saved != Error::kOk)
      log_error("%s: failed to write %s again: %s", what, localize_path(path), error_string(saved));
  }
  return UserFileState::kLoaded;
}

UserFileState load_user_json_object(const std::string& path, const std::string& what,
                                    Dictionary& out) {
  out.clear();
  std::string text;
  UserFileState state = read_user_file(path, what, text);
  if (state != UserFileState::kLoaded) return state;
  std::string error;
  auto value = parse_json(text, &error);
  if (!value) return set_aside_user_file(path, what, format("%s: %s", localize_path(path), error));
  const Dictionary* object = value->get_if<Dictionary>();
  if (!object)
    return set_aside_user_file(path, what, format("%s: not a JSON object", localize_path(path)));
  if (!all_finite(*value))
    return set_aside_user_file(path, what,
                               format("%s: a number is out of range", localize_path(path)));
  // Copied only after every check has passed; `object` points into `value`, which ends with this
  // function.
  out = *object;
  return UserFileState::kLoaded;
}

// Must not run while an atomic write is under way below the folder, because its temporary file has
// the same form of name and would be deleted.
int remove_unfinished_writes(const std::string& real_dir) {
  int removed = 0;
  std::error_code ec;
  // With an error code the iterator does not throw: a missing folder or a failed step ends the
  // walk, and the count so far is returned.
  for (fs::recursive_directory_iterator it(real_dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Entries directly in the folder have depth 0. Folders at depth 8 are still entered, those at
    // depth 9 are not.
    if (it.depth() > 8) it.disable_recursion_pending();
    // A separate code keeps a failure on one file from ending the loop, which tests `ec`.
    std::error_code fec;
    if (!it->is_regular_file(fec) || !is_unfinished_write(it->path().filename().string())) continue;
    if (fs::remove(it->path(), fec)) ++removed;
  }
  return removed;
}

}  // namespace engine

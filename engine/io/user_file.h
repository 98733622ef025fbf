#pragma once
// The one rule for every reader of a file in the user folder: a file that exists but cannot be
// used is logged once (one line naming it by its user:// name and the reason), moved aside as
// NAME.bad (then NAME.bad.2, ...), and the reader starts from its defaults. What the user had is
// never written over: when the file cannot be moved it stays, and the reader must not write it.
#include <cstddef>
#include <string>

#include "engine/core/variant.h"

namespace engine {

class ConfigFile;

// A bigger user file is refused unread (and set aside).
inline constexpr size_t kMaxUserFileSize = 4 * 1024 * 1024;

enum class UserFileState {
  kLoaded,    // read and usable
  kMissing,   // no such file (not logged): start from defaults
  kSetAside,  // unusable, logged and moved aside: start from defaults, writing is safe
  kKept,      // unusable, logged, and it could not be moved: start from defaults, never write it
};

// Whether a reader that got `state` may write the file.
inline bool user_file_writable(UserFileState state) {
  return state != UserFileState::kKept;
}

// Logs "<what>: <reason>; moved to <NAME.bad...>" (or why it stays) and moves the file aside.
// kSetAside when moved (or already gone), kKept when it stays.
UserFileState set_aside_user_file(const std::string& path, const std::string& what,
                                  const std::string& reason);

// The whole file in `text`. Refuses (and sets aside) a file over kMaxUserFileSize or one that
// cannot be read.
UserFileState read_user_file(const std::string& path, const std::string& what, std::string& text);

// A key-value file, plain with an empty password, else encrypted and bound to `path`. A file of
// the older encrypted form, bound to no role, loads and is written again in the bound form.
UserFileState load_user_config(ConfigFile& config, const std::string& path, const std::string& what,
                               const std::string& password = {});

// A file holding one JSON object with finite numbers only.
UserFileState load_user_json_object(const std::string& path, const std::string& what,
                                    Dictionary& out);

// Removes the temporary files that interrupted atomic writes left below `real_dir` (an absolute
// folder); the number removed.
int remove_unfinished_writes(const std::string& real_dir);

}  // namespace engine

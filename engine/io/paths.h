#pragma once
// The two roots of every path the app names: user:// (the per-user folder) and res:// (shipped
// data). Other paths (absolute or relative) are used as they are.
#include <string>
#include <vector>

namespace engine {

// Environment variable that points user:// elsewhere (tests, the scenario runner).
inline constexpr const char* kUserDirEnv = "APP_USER_DIR";
// Environment variable that points res:// elsewhere.
inline constexpr const char* kResDirEnv = "APP_RES_DIR";

// Absolute folder behind user://, with a trailing '/'. Chosen once: set_user_dir, else
// $APP_USER_DIR, else SDL's preference path. Created when missing.
const std::string& user_dir();
// Overrides the folder (the --user-dir option, tests). An empty text restores the default choice.
void set_user_dir(const std::string& dir);
// The two folder names of SDL's preference path (organisation, app), which the default user://
// lives in; the app sets its own before the first use of user://.
void set_pref_folder(const std::string& org, const std::string& app);

// Absolute folder behind res://, with a trailing '/': set_res_dir, else $APP_RES_DIR, else the
// data folder next to the binary, else the build's data folder.
const std::string& res_dir();
void set_res_dir(const std::string& dir);

// Reads "--user-dir DIR" (or "--user-dir=DIR") from the command line; true when found.
bool apply_path_args(int argc, const char* const* argv);

// "user://a/b" -> "<user_dir>a/b", "res://a" -> "<res_dir>a", other paths unchanged. A root path
// with a ".." part, or an empty path, gives "" (every operation then fails with kInvalidPath).
std::string globalize_path(const std::string& path);
// The inverse, for names shown or bound to a file: a path below the user folder becomes its
// "user://" name (a globalized one included); other paths are unchanged.
std::string localize_path(const std::string& path);
bool is_user_path(const std::string& path);
bool is_res_path(const std::string& path);

// Path helpers on '/'-separated texts.
std::string path_join(const std::string& a, const std::string& b);
std::string path_get_file(const std::string& path);       // "a/b.txt" -> "b.txt"
std::string path_get_base_dir(const std::string& path);   // "user://a/b.txt" -> "user://a"
std::string path_get_extension(const std::string& path);  // "b.tar.gz" -> "gz"
std::string path_get_basename(const std::string& path);   // "a/b.tar.gz" -> "a/b.tar"

// Every file below res://, relative and sorted, as the build's manifest lists it. Read once;
// empty when there is no manifest (then res:// listings fall back to the file system).
const std::vector<std::string>& res_manifest();
// Forgets the cached manifest (tests that switch res_dir).
void reload_res_manifest();

}  // namespace engine

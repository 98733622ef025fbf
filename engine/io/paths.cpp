#include "engine/io/paths.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/file_writer.h"
#include "engine/io/user_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::mutex g_mutex;
std::string g_user_dir;  // empty: not chosen yet
std::string g_res_dir;
std::string g_user_override;
std::string g_res_override;
// SDL_GetPrefPath's two folder names; the app names itself (set_pref_folder).
std::string g_pref_org = "engine";
std::string g_pref_app = "app";
// Kept apart from the list, since a missing manifest gives an empty list that must not be read
// again on each call.
bool g_manifest_loaded = false;
std::vector<std::string> g_manifest;

std::string with_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir.push_back('/');
  return dir;
}

// Works on the text without resolving links: with "/w" as the working folder, "a/./b/../c" becomes
// "/w/a/c/". The folder need not exist.
std::string absolute_dir(const std::string& dir) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(dir), ec);
  if (ec) return with_slash(dir);
  return with_slash(p.lexically_normal().string());
}

std::string choose_user_dir() {
  if (!g_user_override.empty()) return absolute_dir(g_user_override);
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv(kUserDirEnv); env && *env) return absolute_dir(env);
  if (char* pref = SDL_GetPrefPath(g_pref_org.c_str(), g_pref_app.c_str())) {
    std::string dir = pref;
    // SDL hands over the text it allocated, so it is copied and then freed.
    SDL_free(pref);
    return with_slash(dir);
  }
  log_error("No per-user folder available (%s); using the working folder", SDL_GetError());
  return absolute_dir("user_data");
}

std::string choose_res_dir() {
  if (!g_res_override.empty()) return absolute_dir(g_res_override);
  if (const char* env = std::getenv(kResDirEnv); env && *env) return absolute_dir(env);
  std::error_code ec;
  if (char* base = SDL_GetBasePath()) {
    std::string dir = with_slash(base) + "data";
    SDL_free(base);
    // Only this candidate is checked on disk; an override or the environment variable is taken as
    // given.
    if (fs::is_directory(dir, ec)) return with_slash(dir);
  }
  return with_slash(std::string(APP_BINARY_DIR) + "/data");
}

bool starts_with(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

// The part below a root must stay below it.
bool safe_relative(const std::string& rel) {
  // Checks the parts between slashes one at a time: "a/../b" is refused, while "a..b" and "..."
  // pass because no part is exactly "..".
  size_t start = 0;
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string::npos) end = rel.size();
    if (rel.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return rel.find('\0') == std::string::npos;
}

}  // namespace

const std::string& user_dir() {
  std::lock_guard lock(g_mutex);
  // Runs once per choice: after a setter clears the text, the next call chooses, creates and
  // tidies the folder again. The lock is held throughout, so nothing called here may come back to
  // user_dir().
  if (g_user_dir.empty()) {
    g_user_dir = choose_user_dir();
    std::error_code ec;
    fs::create_directories(g_user_dir, ec);
    if (ec) log_error("Failed to create the user folder %s: %s", g_user_dir, ec.message());
    // What writes cut short by the end of an earlier run left behind.
    if (int n = remove_unfinished_writes(g_user_dir))
      log_info("Removed %d unfinished writes from the user folder", n);
  }
  return g_user_dir;
}

void set_user_dir(const std::string& dir) {
  // What is queued for the folder lands there before it changes.
  flush_file_writes();
  std::lock_guard lock(g_mutex);
  g_user_override = dir;
  g_user_dir.clear();
}

void set_pref_folder(const std::string& org, const std::string& app) {
  std::lock_guard lock(g_mutex);
  g_pref_org = org;
  g_pref_app = app;
  g_user_dir.clear();
}

const std::string& res_dir() {
  std::lock_guard lock(g_mutex);
  if (g_res_dir.empty()) g_res_dir = choose_res_dir();
  return g_res_dir;
}

void set_res_dir(const std::string& dir) {
  {
    std::lock_guard lock(g_mutex);
    g_res_override = dir;
    g_res_dir.clear();
  }
  // Called after the block above has released g_mutex, because it takes the same mutex.
  reload_res_manifest();
}

bool apply_path_args(int argc, const char* const* argv) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    // A final "--user-dir" with no value after it is ignored. When the option is repeated, the
    // last one wins.
    if (arg == "--user-dir" && i + 1 < argc) {
      set_user_dir(argv[++i]);
      found = true;
    } else if (starts_with(arg, "--user-dir=")) {
      set_user_dir(arg.substr(std::strlen("--user-dir=")));
      found = true;
    }
  }
  return found;
}

std::string localize_path(const std::string& path) {
  if (path.empty() || path.front() != '/') return path;
  const std::string& dir = user_dir();
  if (path.compare(0, dir.size(), dir) == 0) return "user://" + path.substr(dir.size());
  return path;
}

bool is_user_path(const std::string& path) {
  return starts_with(path, "user://");
}
bool is_res_path(const std::string& path) {
  return starts_with(path, "res://");
}

std::string globalize_path(const std::string& path) {
  if (path.empty()) return "";
  const std::string* root = nullptr;
  std::string rel;
  if (is_user_path(path)) {
    root = &user_dir();
    rel = path.substr(7);
  } else if (is_res_path(path)) {
    root = &res_dir();
    rel = path.substr(6);
  } else {
    return path.find('\0') == std::string::npos ? path : "";
  }
  while (!rel.empty() && rel.front() == '/') rel.erase(0, 1);
  if (!safe_relative(rel)) return "";
  return *root + rel;
}

// Puts one '/' at the joint: "a" and "b", "a/" and "b", or "a/" and "/b" all give "a/b". An empty
// side adds nothing.
std::string path_join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/') return a + (b.front() == '/' ? b.substr(1) : b);
  return a + (b.front() == '/' ? b : "/" + b);
}

std::string path_get_file(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string path_get_base_dir(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // Keep "user://" whole when the file sits at the root.
  size_t scheme = path.find("://");
  if (scheme != std::string::npos && slash == scheme + 2) return path.substr(0, slash + 1);
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string path_get_extension(const std::string& path) {
  std::string file = path_get_file(path);
  size_t dot = file.rfind('.');
  return dot == std::string::npos ? "" : file.substr(dot + 1);
}

std::string path_get_basename(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "a.d/b" is returned unchanged.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

const std::vector<std::string>& res_manifest() {
  // Fetched before the lock below, since res_dir() takes g_mutex itself.
  std::string dir = res_dir();
  std::lock_guard lock(g_mutex);
  if (!g_manifest_loaded) {
    g_manifest_loaded = true;
    g_manifest.clear();
    std::ifstream in(dir + "manifest.txt", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      // The file is read in binary mode, so a "\r\n" line end leaves its '\r' here.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) g_manifest.push_back(line);
    }
    std::sort(g_manifest.begin(), g_manifest.end());
  }
  return g_manifest;
}

void reload_res_manifest() {
  std::lock_guard lock(g_mutex);
  g_manifest_loaded = false;
  g_manifest.clear();
}

}  // namespace engine

#include "global/services/record_manager.h"

#include <cmath>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/io/user_file.h"

namespace app {

RecordManager::RecordManager() : Node("RecordManager") {}

void RecordManager::_enter_tree() {
  engine::make_dir_recursive(DIR);
}

std::string RecordManager::path_of(const GameInfo& game_info) {
  return std::string(DIR) + "/" + game_info.get_name() + ".json";
}

void RecordManager::save(const GameInfo& game_info, const engine::Dictionary& record) {
  std::string path = path_of(game_info);
  engine::make_dir_recursive(DIR);
  if (engine::write_file_atomic(path, engine::to_json_text(record)) != engine::Error::kOk)
    engine::log_error("Failed to save record at %s", path);
}

namespace {

// Whether a stored member can stand for its default: the same kind, and a whole number at least
// 0 where the default is one (the bests are counts, scores and times).
bool fits_default(const engine::Variant& stored, const engine::Variant& fallback) {
  if (fallback.is_int()) {
    if (stored.is_int()) return fallback.as_int() < 0 || stored.as_int() >= 0;
    // JSON has one kind of number: 12.0 is the whole number 12.
    if (!stored.is_float()) return false;
    const double d = stored.as_float();
    return std::floor(d) == d && d <= 9.2e18 && (fallback.as_int() < 0 || d >= 0);
  }
  if (fallback.is_float()) return stored.is_number();
  return stored.type() == fallback.type();
}

}  // namespace

engine::Dictionary RecordManager::load(const GameInfo& game_info,
                                       const engine::Dictionary& defaults) const {
  const std::string path = path_of(game_info);
  const char* what = "Failed to load record";
  engine::Dictionary record;
  if (engine::load_user_json_object(path, what, record) != engine::UserFileState::kLoaded)
    return {};
  std::string refused;
  for (const auto& [key, fallback] : defaults) {
    const engine::Variant* stored = record.find(key);
    if (!stored || fits_default(*stored, fallback)) continue;
    refused += engine::format("%s\"%s\" holds %s", refused.empty() ? "" : ", ", key.to_string(),
                              engine::to_json_text(*stored));
    record.erase(key);
  }
  if (refused.empty()) return record;
  // Kept as it was; the game then writes the members it refused back with their defaults.
  engine::set_aside_user_file(path, what, engine::format("%s: %s", path, refused));
  return record;
}

void RecordManager::reset() {
  for (const std::string& f : engine::list_files(DIR))
    engine::remove_path(std::string(DIR) + "/" + f);
}

}  // namespace app

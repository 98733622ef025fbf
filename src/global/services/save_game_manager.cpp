#include "global/services/save_game_manager.h"

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"
#include "engine/io/user_file.h"

namespace app {

SaveGameManager::SaveGameManager() : Node("SaveGameManager") {}

void SaveGameManager::_enter_tree() {
  engine::make_dir_recursive(DIR);
}

void SaveGameManager::_exit_tree() {
  // The app is ending (or this tree is): what the games saved must be on disk.
  engine::flush_file_writes();
}

std::string SaveGameManager::path_of(const GameInfo& game_info) {
  return std::string(DIR) + "/" + game_info.get_name() + ".sav";
}

void SaveGameManager::save(const GameInfo& game_info, SaveGameSerializer& serializer,
                           const engine::Variant& data) {
  std::string path = path_of(game_info);
  if (_kept.count(path)) {
    engine::log_error("Failed to save game at %s: a damaged save is there", path);
    return;
  }
  engine::make_dir_recursive(DIR);
  auto file = engine::FileAccess::open(path, engine::FileAccess::Mode::kWrite);
  if (!file) {
    engine::log_error("Failed to save game at %s", path);
    return;
  }
  serializer.serialize(*file, data);
  // The bytes are made here; the disk work (and its two fsyncs) runs off the main loop.
  const std::string failure = engine::format("Failed to save game at %s", path);
  if (file->close_async(failure) != engine::Error::kOk) engine::log_error("%s", failure);
}

engine::Ref<engine::RefCounted> SaveGameManager::load(const GameInfo& game_info,
                                                      SaveGameSerializer& serializer) {
  std::string path = path_of(game_info);
  engine::Error err = engine::Error::kOk;
  auto file = engine::FileAccess::open(path, engine::FileAccess::Mode::kRead, &err);
  const std::string what = engine::format("Failed to load game at %s", path);
  auto set_aside = [&](const std::string& reason) {
    if (engine::set_aside_user_file(path, what, reason) == engine::UserFileState::kKept)
      _kept.insert(path);
  };
  if (!file) {
    if (err != engine::Error::kFileNotFound) set_aside(engine::error_string(err));
    return nullptr;
  }
  auto snapshot = serializer.deserialize(*file);
  file->close();
  // Null without a reason is a file that holds no game to resume: nothing wrong with it.
  if (!snapshot && !serializer.last_error().empty()) set_aside(serializer.last_error());
  return snapshot;
}

void SaveGameManager::delete_save(const GameInfo& game_info) {
  std::string path = path_of(game_info);
  if (_kept.count(path)) return;
  if (engine::file_exists(path)) engine::remove_file_async(path);
}

bool SaveGameManager::has_save(const GameInfo& game_info) const {
  return engine::file_exists(path_of(game_info));
}

void SaveGameManager::reset() {
  for (const std::string& f : engine::list_files(DIR))
    engine::remove_file_async(std::string(DIR) + "/" + f);
}

}  // namespace app

#include "global/services/save_game_manager.h"

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/file_writer.h"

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
  if (!file) {
    if (err != engine::Error::kFileNotFound)
      engine::log_error("Failed to load game at %s: %s", path, engine::error_string(err));
    return nullptr;
  }
  auto snapshot = serializer.deserialize(*file);
  file->close();
  if (!snapshot && !serializer.last_error().empty())
    engine::log_error("Failed to load game at %s: %s", path, serializer.last_error());
  return snapshot;
}

void SaveGameManager::delete_save(const GameInfo& game_info) {
  std::string path = path_of(game_info);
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

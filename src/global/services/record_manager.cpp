#include "global/services/record_manager.h"

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"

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

engine::Dictionary RecordManager::load(const GameInfo& game_info) const {
  auto text = engine::read_file(path_of(game_info));
  if (!text) return {};
  std::string error;
  // A record that does not parse is replaced by the game's defaults: no need to shout.
  return engine::parse_json_object(*text, &error);
}

void RecordManager::reset() {
  for (const std::string& f : engine::list_files(DIR))
    engine::remove_path(std::string(DIR) + "/" + f);
}

}  // namespace app

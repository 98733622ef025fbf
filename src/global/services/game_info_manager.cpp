/*
 * Builds the catalogue in the constructor: the scan makes the entries from the game folders, then
 * the user's flags are read from the config file into them. That order matters, as flags are
 * filled in only for games the scan found. Entries are shared references, so a caller that changes
 * one changes the catalogue, and update_info() saves it. A file that can be neither used nor moved
 * aside stops the saving until reset() tries again.
 */
#include "global/services/game_info_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/io/config_file.h"
#include "engine/io/file_access.h"
#include "engine/io/resource_loader.h"
#include "engine/io/user_file.h"

namespace app {

namespace {
constexpr const char* kFavourite = "favourite";
constexpr const char* kShowInstructions = "show_instructions";
constexpr const char* kLoadFailed = "Failed to load info config";
}  // namespace

GameInfoManager::GameInfoManager() : Node("GameInfoManager") {
  // The type outlives this object, so a second manager must not register it again; the scan needs
  // it to load the descriptions.
  if (!engine::ResourceLoader::has_type(GameInfo::TYPE)) GameInfo::register_type();
  _scan();
  _load_or_create();
}

void GameInfoManager::_scan() {
  std::vector<std::string> dirs = engine::list_dirs(GAME_DIR);
  // Sorted so that the catalogue's order does not depend on the file system. A folder "g_zuma" is
  // then expected to hold "g_zuma.json".
  std::sort(dirs.begin(), dirs.end());
  for (const std::string& dir : dirs) {
    std::string path = std::string(GAME_DIR) + "/" + dir + "/" + dir + ".json";
    if (!engine::ResourceLoader::exists(path)) continue;  // a shared folder, not a game
    auto info = engine::ResourceLoader::load_as<GameInfo>(path);
    if (!info) {
      engine::log_error("Failed to load game description %s", path);
      continue;
    }
    // Descriptions are cached resources: start each scan from the default flags.
    info->favourite = false;
    info->show_instructions = true;
    _infos.push_back(info);
  }
}

engine::Ref<GameInfo> GameInfoManager::get_info(const std::string& id) const {
  for (const auto& info : _infos)
    if (info->get_name() == id) return info;
  return nullptr;
}

engine::Ref<GameInfo> GameInfoManager::info_of_page(const std::string& id) {
  if (GameInfoManager* infos = instance())
    if (engine::Ref<GameInfo> info = infos->get_info(id)) return info;
  std::string key = ":";
  // The cast matters because toupper is undefined for negative char values.
  for (char c : id) key += char(std::toupper(static_cast<unsigned char>(c)));
  auto info = engine::make_ref<GameInfo>();
  info->set_name(id);
  info->title = key + "_TITLE";
  info->instructions = key + "_INSTRUCTIONS";
  return info;
}

void GameInfoManager::_load_or_create() {
  engine::ConfigFile cfg;
  const engine::UserFileState state = engine::load_user_config(cfg, INFO_PATH, kLoadFailed);
  _writable = engine::user_file_writable(state);
  if (!_writable) return;  // every game keeps its default flags, and the file stays as it is
  // Only absent keys get a default, so a newly added game gains its entries while saved choices
  // stay.
  for (const auto& info : _infos) {
    const std::string& id = info->get_name();
    if (!cfg.has_section_key(kFavourite, id)) cfg.set_value(kFavourite, id, false);
    if (!cfg.has_section_key(kShowInstructions, id)) cfg.set_value(kShowInstructions, id, true);
  }
  if (cfg.save(INFO_PATH) != engine::Error::kOk)
    engine::log_error("Failed to save info config at %s", INFO_PATH);
  // Read from cfg in memory, so the flags apply even when the save failed.
  for (const auto& info : _infos) {
    info->favourite = cfg.get_value(kFavourite, info->get_name(), false).as_bool();
    info->show_instructions = cfg.get_value(kShowInstructions, info->get_name(), true).as_bool();
  }
}

void GameInfoManager::update_info(const GameInfo& info) {
  if (!_writable) {
    engine::log_error("The game flags are not saved to %s", INFO_PATH);
    return;
  }
  // The file is read again so that entries for games outside the catalogue survive the save.
  engine::ConfigFile cfg;
  const engine::UserFileState state = engine::load_user_config(cfg, INFO_PATH, kLoadFailed);
  if (!engine::user_file_writable(state)) {
    _writable = false;
    return;
  }
  if (state != engine::UserFileState::kLoaded) {
    // Written anew from what this run knows, so every other game keeps its flags.
    for (const auto& other : _infos) {
      cfg.set_value(kFavourite, other->get_name(), other->favourite);
      cfg.set_value(kShowInstructions, other->get_name(), other->show_instructions);
    }
  }
  // Set after the rebuild above, so the passed flags win when info is not the catalogue's own
  // object.
  cfg.set_value(kFavourite, info.get_name(), info.favourite);
  cfg.set_value(kShowInstructions, info.get_name(), info.show_instructions);
  if (cfg.save(INFO_PATH) != engine::Error::kOk)
    engine::log_error("Failed to save info config at %s", INFO_PATH);
}

void GameInfoManager::reset() {
  engine::remove_path(INFO_PATH);
  // Needed besides the removal, because _load_or_create() leaves the flags alone when the file is
  // unusable.
  for (const auto& info : _infos) {
    info->favourite = false;
    info->show_instructions = true;
  }
  _load_or_create();
}

}  // namespace app

/*
 * Loads the skins found under the resource folder, marks each as locked or unlocked, and answers
 * lookups by key, category and name. Start-up reads skins.cfg first, since loading takes the
 * unlock flags from it, then runs the Klotski migration and adds the card skins. After that, the
 * card service's `updated` signal replaces the card skins with new objects, and card_skins_rebuilt
 * tells holders of the old ones to look theirs up again. All of this works on one ordered table,
 * in which _list keeps each key once.
 */
#include "global/services/skins/skin_manager.h"

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "engine/io/paths.h"
#include "engine/io/settings_manager.h"
#include "engine/io/user_file.h"
#include "global/services/app_settings_manager.h"
#include "global/services/skins/klotski_skin_migrator.h"
#include "global/services/skins/skin_loader.h"
#include "global/services/tcg/tcg_manager.h"

namespace app {

using engine::Error;
using engine::Ref;

namespace {

constexpr const char* kRemap = ".remap";
constexpr const char* kExtension = ".json";

// The size test comes first because the subtraction is unsigned and would wrap for a name shorter
// than the tail.
bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

SkinManager::SkinManager() : Node("SkinManager") {}

SkinManager::~SkinManager() = default;

void SkinManager::_enter_tree() {
  // A node can enter the tree more than once; a second start would reload the skins and connect to
  // the card service again.
  if (_started) return;
  _started = true;
  _start();
}

void SkinManager::_start() {
  _load_config();
  _load_skins();
  _save_config();
  _migrate_klotski();
  // This first build runs before the signal is connected and already emits card_skins_rebuilt; an
  // object that connects later finds the table filled.
  _build_card_skins();
  if (TcgManager* tcg = TcgManager::instance())
    tcg->updated.connect(this, &SkinManager::_build_card_skins);
}

// --- skins.cfg --------------------------------------------------------------------------------

bool SkinManager::_load_config() {
  _config.clear();
  _config_writable = true;
  const engine::UserFileState state =
      engine::load_user_config(_config, SKINS_PATH, "Failed to load skins config file");
  if (state == engine::UserFileState::kLoaded || state == engine::UserFileState::kMissing)
    return true;
  // Set aside (or left alone when it cannot be moved): the unlocks it held are not written over.
  _config_writable = engine::user_file_writable(state);
  return false;
}

void SkinManager::_save_config() {
  if (!_config_writable) {
    engine::log_error("Skin unlocks are not saved to %s", SKINS_PATH);
    return;
  }
  Error err = _config.save(SKINS_PATH);
  if (err != Error::kOk)
    engine::log_error("Failed to save skins config file at %s: %s", SKINS_PATH,
                      engine::error_string(err));
}

// --- loading ----------------------------------------------------------------------------------

SkinManager::SkinList& SkinManager::_list(const std::string& key) {
  for (auto& [k, list] : _skins)
    if (k == key) return list;
  // Appending may move the table, so a reference returned earlier must not be kept across a call
  // with a new key. New keys go to the end, which keeps the table in the order found.
  _skins.emplace_back(key, SkinList{});
  return _skins.back().second;
}

void SkinManager::_load_skins() {
  _skins.clear();
  for (const std::string& dir : engine::list_dirs(resource_dir)) {
    if (dir == SHARED_DIR) continue;
    const std::string folder = engine::path_join(resource_dir, dir);
    for (std::string file : engine::list_files(folder)) {
      // A listed basic.json.remap is cut by six characters to basic.json, so that the extension
      // test and the load both use the real file name.
      if (ends_with(file, kRemap)) file.resize(file.size() - std::string(kRemap).size());
      if (!ends_with(file, kExtension)) continue;
      Ref<ASkin> skin = SkinLoader::load(engine::path_join(folder, file));
      if (!skin) continue;  // no skin, or one that cannot be built now (logged)
      const std::string key = skin->get_key();
      // A free skin is unlocked whatever the file says; any other needs its entry, and a missing
      // entry counts as locked.
      skin->is_unlocked =
          !skin->need_unlock || _config.get_value(key, skin->get_skin_name(), false).as_bool();
      _list(key).push_back(skin);
    }
  }
}

void SkinManager::_migrate_klotski() {
  if (AppSettingsManager* settings = AppSettingsManager::instance()) {
    KlotskiSkinMigrator::migrate(*this, settings->get_config());
    return;
  }
  // Without the settings service, read its file as it lies.
  engine::ConfigFile cfg;
  if (cfg.load(engine::SettingsManager::kDefaultPath) == Error::kOk)
    KlotskiSkinMigrator::migrate(*this, cfg);
}

void SkinManager::_build_card_skins() {
  TcgManager* tcg = TcgManager::instance();
  if (!tcg) return;
  const std::string key = tcg->get_game_name();
  SkinList cards;
  for (const auto& card : tcg->get_cards()) {
    if (card->rarity < Tcg::EPIC) continue;
    auto skin = engine::make_ref<ASkin>();
    skin->game = tcg->game_info;
    if (!skin->game) skin->type = key;  // same key without the catalogue
    skin->name = engine::format("%04d", card->id);
    skin->author = CARD_SKIN_AUTHOR;
    skin->thumbnail = card->texture;
    skin->texture = card->texture;
    skin->resource = card;
    skin->can_unlock = false;
    skin->category = "";
    // One copy is enough, so selling the surplus, which leaves one, keeps the skin unlocked.
    skin->is_unlocked = tcg->get_acquired_count(card->id) > 0;
    cards.push_back(skin);
  }
  if (cards.empty()) {
    // An entry with an empty list would make keys() report a key that has no skins.
    std::erase_if(_skins, [&](const auto& entry) { return entry.first == key; });
  } else {
    // The list is replaced in place, so the key keeps its position in the table.
    _list(key) = std::move(cards);
  }
  card_skins_rebuilt.emit();
}

// --- queries ----------------------------------------------------------------------------------

std::vector<std::string> SkinManager::keys() const {
  std::vector<std::string> out;
  out.reserve(_skins.size());
  for (const auto& entry : _skins) out.push_back(entry.first);
  return out;
}

SkinManager::SkinList SkinManager::get_skins_by_type(const std::string& key) const {
  for (const auto& [k, list] : _skins)
    if (k == key) return list;
  return {};
}

Ref<ASkin> SkinManager::get_skin(const std::string& key, const std::string& category,
                                 const std::string& name) const {
  for (const auto& [k, list] : _skins) {
    if (k != key) continue;
    for (const auto& skin : list)
      if (skin->category == category && skin->get_skin_name() == name) return skin;
    return nullptr;
  }
  return nullptr;
}

void SkinManager::unlock_skin(const Ref<ASkin>& skin) {
  if (!skin) {
    engine::log_error("unlock_skin: no skin given");
    return;
  }
  // The flag is set on the shared object first, so it holds in memory even when the file cannot be
  // written.
  skin->is_unlocked = true;
  // Card skins follow the collection alone.
  if (TcgManager* tcg = TcgManager::instance())
    if (skin->get_key() == tcg->get_game_name()) return;
  _config.set_value(skin->get_key(), skin->get_skin_name(), true);
  _save_config();
}

}  // namespace app

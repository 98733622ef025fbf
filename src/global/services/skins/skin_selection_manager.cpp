/*
 * Turns the skin names stored per key and category into live skin objects and keeps the two in
 * step. Start-up resolves each stored name through SkinManager, gives categories still without a
 * choice a free skin, and saves the result. Later choices go through set_skin, which updates the
 * object list and the file together. When the card skins are rebuilt, the held objects are swapped
 * for the new ones of the same name.
 */
#include "global/services/skins/skin_selection_manager.h"

#include "engine/core/log.h"
#include "engine/io/user_file.h"
#include "global/services/skins/skin_manager.h"

namespace app {

using engine::Error;
using engine::Ref;

SkinSelectionManager::SkinSelectionManager() : Node("SkinSelectionManager") {}

SkinSelectionManager::~SkinSelectionManager() = default;

void SkinSelectionManager::_enter_tree() {
  if (_started) return;
  _started = true;
  _start();
}

void SkinSelectionManager::_start() {
  _choices.clear();
  _writable = true;
  const engine::UserFileState state =
      engine::load_user_config(_config, SELECTION_PATH, "Failed to load skins config file");
  SkinManager* skins = SkinManager::instance();
  if (!skins) {
    engine::log_error("SkinSelectionManager is not set up.");
    return;
  }
  // Connected before the early return below, so that choices made in a run without stored ones
  // still follow the card rebuilds.
  skins->card_skins_rebuilt.connect(this, &SkinSelectionManager::_on_card_skins_rebuilt);
  if (state == engine::UserFileState::kSetAside || state == engine::UserFileState::kKept) {
    // No choices for the run, not even the free defaults; a later choice starts a new file
    // unless the unreadable one could not be moved.
    _writable = engine::user_file_writable(state);
    return;
  }
  for (const std::string& key : _config.get_sections())
    for (const std::string& category : _config.get_section_keys(key)) {
      const engine::Variant name = _config.get_value(key, category);
      if (!name.is_string()) continue;
      // A name that finds no skin gets no choice here; its entry stays in _config unless the
      // default loop below overwrites it.
      if (Ref<ASkin> skin = skins->get_skin(key, category, name.as_string_ref()))
        _put(key, category, skin);
    }
  // Free defaults: the first free skin of every category that has no choice yet.
  for (const auto& [key, list] : skins->get_skins())
    for (const auto& skin : list) {
      // The lookup also sees defaults put by earlier passes, so of two free skins in a category
      // the first listed is taken.
      if (skin->need_unlock || get_skin(key, skin->category)) continue;
      _put(key, skin->category, skin);
      _config.set_value(key, skin->category, skin->get_skin_name());
    }
  _save();
}

void SkinSelectionManager::_save() {
  if (!_writable) {
    engine::log_error("Skin choices are not saved to %s", SELECTION_PATH);
    return;
  }
  Error err = _config.save(SELECTION_PATH);
  if (err != Error::kOk)
    engine::log_error("Failed to save skins config file at %s: %s", SELECTION_PATH,
                      engine::error_string(err));
}

void SkinSelectionManager::_put(const std::string& key, const std::string& category,
                                const Ref<ASkin>& skin) {
  for (auto& c : _choices)
    if (c.key == key && c.category == category) {
      c.skin = skin;
      return;
    }
  _choices.push_back({key, category, skin});
}

Ref<ASkin> SkinSelectionManager::get_skin(const std::string& key,
                                          const std::string& category) const {
  for (const auto& c : _choices)
    if (c.key == key && c.category == category) return c.skin;
  return nullptr;
}

void SkinSelectionManager::set_skin(const std::string& key, const std::string& category,
                                    const Ref<ASkin>& skin) {
  if (!skin) {
    engine::log_error("set_skin: no skin given");
    return;
  }
  // Key and category are stored as given: they must be the skin's own, or the saved name does not
  // lead back to this skin at the next start.
  _put(key, category, skin);
  _config.set_value(key, category, skin->get_skin_name());
  _save();
}

// Card skins are new objects after every rebuild: follow the chosen names to them.
void SkinSelectionManager::_on_card_skins_rebuilt() {
  SkinManager* skins = SkinManager::instance();
  if (!skins) return;
  for (auto& c : _choices) {
    if (!c.skin) continue;
    // The old object is still held here, so its name can be read although SkinManager no longer
    // lists it. When no new skin has that name, the old object stays and the choice does not turn
    // null.
    Ref<ASkin> now = skins->get_skin(c.key, c.category, c.skin->get_skin_name());
    if (now) c.skin = now;
  }
}

}  // namespace app

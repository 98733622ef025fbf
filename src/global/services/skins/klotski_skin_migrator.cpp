/*
 * Collects the keys the old section holds as true, then unlocks the matching skins through
 * SkinManager.
 */
#include "global/services/skins/klotski_skin_migrator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "global/services/skins/skin_manager.h"

namespace app {

int KlotskiSkinMigrator::migrate(SkinManager& skins, const engine::ConfigFile& settings) {
  if (!settings.has_section(SECTION)) return 0;
  std::vector<std::string> unlocked;
  for (const std::string& key : settings.get_section_keys(SECTION)) {
    const engine::Variant v = settings.get_value(SECTION, key);
    // Entries of another kind, such as a text "true", do not count as unlocked.
    if (v.is_bool() && v.as_bool()) unlocked.push_back(key);
  }
  int migrated = 0;
  for (const auto& skin : skins.get_skins_by_type(SECTION)) {
    if (skin->texture.empty() || skin->is_unlocked) continue;
    const std::string file = engine::path_get_file(skin->texture);
    // Only the file name is compared, so a texture in any folder ending in /cat.png matches the
    // key "cat.png".
    if (std::find(unlocked.begin(), unlocked.end(), file) == unlocked.end()) continue;
    skins.unlock_skin(skin);
    ++migrated;
  }
  return migrated;
}

}  // namespace app

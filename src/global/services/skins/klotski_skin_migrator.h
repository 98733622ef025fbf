#pragma once
// Carries Klotski pattern unlocks of the older app version into the skin service. The old
// version kept them in the settings file, section "g_klotski": one entry per unlocked pattern
// picture (its file name), value true. Runs at every start of the skin service; a pattern already
// unlocked is left alone, so running it again changes nothing.
#include "engine/io/config_file.h"

namespace app {

class SkinManager;

class KlotskiSkinMigrator {
 public:
  static constexpr const char* SECTION = "g_klotski";

  // Unlocks (through the skin service) every locked Klotski skin whose texture's file name the
  // old section lists as true; returns how many.
  static int migrate(SkinManager& skins, const engine::ConfigFile& settings);
};

}  // namespace app

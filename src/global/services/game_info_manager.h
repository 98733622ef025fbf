#pragma once
// The catalogue of every game: the shipped descriptions, sorted by folder name, and the user's
// favourite and show-instructions flags in info.cfg.
#include <map>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/game_info.h"
#include "global/autoload.h"

namespace app {

class GameInfoManager : public engine::Node, public Autoload<GameInfoManager> {
 public:
  static constexpr const char* GAME_DIR = "res://game";
  static constexpr const char* INFO_PATH = "user://info.cfg";

  // Scans the descriptions and loads (or creates) info.cfg at once.
  GameInfoManager();

  std::vector<engine::Ref<GameInfo>> get_infos() const { return _infos; }
  // Null for an unknown identifier.
  engine::Ref<GameInfo> get_info(const std::string& id) const;
  // The catalogue's description of a game page's game; without the catalogue (a page built on
  // its own) a stand-in that still names the game, with its ":G_<ID>_TITLE" and
  // ":G_<ID>_INSTRUCTIONS" keys (the identifier's "g_" included, in capitals).
  static engine::Ref<GameInfo> info_of_page(const std::string& id);
  void update_info(const GameInfo& info);
  void reset();

 private:
  void _scan();
  void _load_or_create();
  std::vector<engine::Ref<GameInfo>> _infos;  // ascending identifiers
  bool _writable = true;  // false while an unreadable info.cfg could not be moved aside
};

}  // namespace app

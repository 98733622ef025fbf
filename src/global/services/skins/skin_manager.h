#pragma once
// The skin service: every shipped skin, grouped by key (a game's name, or a type such as ":CARD")
// in loading order, and the unlocks in skins.cfg (section = key, entry = skin name, value true).
// The card game's key holds one card skin per epic or legendary card, rebuilt on every change of
// the card service and unlocked while the user owns the card.
//
// Needs the game catalogue, the settings and the card service before it starts.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/io/config_file.h"
#include "global/autoload.h"
#include "global/services/skins/a_skin.h"

namespace app {

class SkinManager : public engine::Node, public Autoload<SkinManager> {
 public:
  static constexpr const char* RESOURCE_DIR = "res://resources/skins";
  static constexpr const char* SKINS_PATH = "user://skins.cfg";
  // The sub-folder of shared skin data, which holds no skins.
  static constexpr const char* SHARED_DIR = "resources";
  static constexpr const char* CARD_SKIN_AUTHOR = "Brindlemoss";

  using SkinList = std::vector<engine::Ref<ASkin>>;
  using SkinTable = std::vector<std::pair<std::string, SkinList>>;

  SkinManager();
  ~SkinManager() override;

  // Read at start (tests point it at their own skins).
  std::string resource_dir = RESOURCE_DIR;

  // Every key that has skins, in the order found.
  std::vector<std::string> keys() const;
  // A copy of the table.
  SkinTable get_skins() const { return _skins; }
  // A new list of the key's skins in loading order; empty for a key without skins.
  SkinList get_skins_by_type(const std::string& key) const;
  SkinList get_skins_by_game(const GameInfo& game_info) const {
    return get_skins_by_type(game_info.get_name());
  }
  // The first skin under the key with that category whose get_skin_name() is `name`.
  engine::Ref<ASkin> get_skin(const std::string& key, const std::string& category,
                              const std::string& name) const;
  // Marks the skin unlocked and records it in skins.cfg; the caller has taken the price.
  void unlock_skin(const engine::Ref<ASkin>& skin);

  // The card skins were rebuilt (the old objects are no longer listed).
  engine::Signal<> card_skins_rebuilt;

  void _enter_tree() override;

 private:
  void _start();
  bool _load_config();
  void _load_skins();
  void _save_config();
  void _migrate_klotski();
  void _build_card_skins();
  SkinList& _list(const std::string& key);

  SkinTable _skins;
  engine::ConfigFile _config;
  // False while skins.cfg exists but could not be read: it is then never overwritten.
  bool _config_writable = true;
  bool _started = false;
};

}  // namespace app

#pragma once
// One record per game (its best scores and the like) in records/<game>.json.
#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "game/game_info.h"
#include "global/autoload.h"

namespace app {

class RecordManager : public engine::Node, public Autoload<RecordManager> {
 public:
  static constexpr const char* DIR = "user://records";

  RecordManager();
  void _enter_tree() override;

  void save(const GameInfo& game_info, const engine::Dictionary& record);
  // Empty when the file is missing or unusable (not a JSON object, a number out of range: then
  // logged once and moved aside). A member that `defaults` names but that does not fit its
  // default's kind is refused: the file is logged and moved aside, and the member is left out.
  engine::Dictionary load(const GameInfo& game_info, const engine::Dictionary& defaults = {}) const;
  // Deletes every record.
  void reset();

  static std::string path_of(const GameInfo& game_info);
};

}  // namespace app

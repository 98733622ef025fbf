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
  // Empty when the file is missing, unreadable or not a JSON object.
  engine::Dictionary load(const GameInfo& game_info) const;
  // Deletes every record.
  void reset();

  static std::string path_of(const GameInfo& game_info);
};

}  // namespace app

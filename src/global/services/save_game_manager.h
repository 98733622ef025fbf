#pragma once
// One saved unfinished game per game, in saves/<game>.sav, written and read by the game's
// serializer. Saves and removals are queued for the background writer (engine/io/file_writer.h),
// so a save after every move costs the main loop only its serializing; load and has_save see
// what is queued, and leaving the tree lands everything. A file that cannot be read is logged and
// moved aside as <game>.sav.bad (engine/io/user_file.h), so the next save never overwrites it.
#include <set>
#include <string>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "game/game_info.h"
#include "global/autoload.h"
#include "global/services/save_game_serializer.h"

namespace app {

class SaveGameManager : public engine::Node, public Autoload<SaveGameManager> {
 public:
  static constexpr const char* DIR = "user://saves";

  SaveGameManager();
  void _enter_tree() override;
  void _exit_tree() override;

  void save(const GameInfo& game_info, SaveGameSerializer& serializer, const engine::Variant& data);
  // Null when there is no saved game or it cannot be read (then logged and set aside).
  engine::Ref<engine::RefCounted> load(const GameInfo& game_info, SaveGameSerializer& serializer);
  void delete_save(const GameInfo& game_info);
  bool has_save(const GameInfo& game_info) const;
  void reset();

  static std::string path_of(const GameInfo& game_info);

 private:
  // Damaged saves that could not be moved aside: never written over.
  std::set<std::string> _kept;
};

}  // namespace app

/*
 * Stores a game as two files, the position in the save and the rules beside it, and rebuilds a
 * snapshot only if both can be read. Writing trusts the snapshot's contents, while reading checks
 * each value against the seats and the board layout. A failed read returns null and leaves the
 * reason in _error.
 */
#include "client/pages/home/g_ludo/ludo_serializer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/g_ludo/ludo_rules.h"
#include "game/g_ludo/ludo_snapshot.h"

namespace app {

// "g_ludo.sav" becomes "g_ludo.json", and a name without that ending just gets ".json" appended.
// The length test comes first because the subtraction would wrap around on a shorter name.
std::string LudoSerializer::settings_path(const std::string& save_path) {
  const std::string ext = ".sav";
  if (save_path.size() >= ext.size() &&
      save_path.compare(save_path.size() - ext.size(), ext.size(), ext) == 0)
    return save_path.substr(0, save_path.size() - ext.size()) + ".json";
  return save_path + ".json";
}

// Seat 2 to move with finishers 4 and 1 begins "2", then "4,1". Without finishers the second line
// is still written, empty, so the piece codes start on the third line either way.
std::string LudoSerializer::to_text(const LudoSnapshot& snapshot) {
  std::string text = std::to_string(snapshot.current_player) + "\n";
  for (size_t i = 0; i < snapshot.completed_players.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(snapshot.completed_players[i]);
  }
  text += '\n';
  for (int code : snapshot.pieces) text += std::to_string(code) + "\n";
  return text;
}

void LudoSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<LudoSnapshot>();
  if (!snapshot || !snapshot->settings) {
    engine::log_error("LudoSerializer: no snapshot to save");
    file.discard();
    return;
  }
  // The rules first: a saved game is only read with the rules it was played under.
  const std::string path = settings_path(file.get_path());
  if (auto settings = engine::FileAccess::open(path, engine::FileAccess::Mode::kWrite)) {
    settings->store_string(snapshot->settings->to_json());
    const std::string failure = engine::format("Failed to save game at %s", path);
    if (settings->close_async(failure) != engine::Error::kOk) engine::log_error("%s", failure);
  } else {
    engine::log_error("Failed to save game at %s", path);
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> LudoSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  const std::string path = settings_path(file.get_path());
  std::string why;
  engine::Ref<LudoSettings> settings;
  if (std::optional<std::string> text = engine::read_file(path))
    settings = LudoSettings::from_json(*text, &why);
  else
    why = "missing";
  if (!settings) {
    _error = engine::format("rules file %s: %s", path, why);
    return nullptr;
  }
  const LudoLayout& layout = LudoLayout::shipped();
  SaveReader reader(file);
  auto snapshot = engine::make_ref<LudoSnapshot>();
  snapshot->settings = settings;
  snapshot->current_player = int(reader.int_line(1, 8));
  if (reader.ok() && ludo::seat_index(snapshot->current_player) < 0)
    reader.fail("the seat to move is not a seat");
  // The range 1 to 8 also admits numbers such as 3 that are no seat's bit, hence the seat_index
  // test. A list such as "1,1" fails at its second entry.
  for (int64_t seat : reader.int_csv(-1, 1, 8)) {
    auto& done = snapshot->completed_players;
    if (ludo::seat_index(int(seat)) < 0 || std::find(done.begin(), done.end(), seat) != done.end())
      reader.fail("the finished seats are not distinct seats");
    done.push_back(int(seat));
  }
  // A saved game has a seat to move, so at most three seats may have finished.
  if (reader.ok() && snapshot->completed_players.size() >= size_t(ludo::SEATS))
    reader.fail("every seat has finished");
  for (int p = 0; p < ludo::PIECE_COUNT && reader.ok(); ++p) {
    const int code = int(reader.int_line(0, 1000));
    // Pieces are stored seat by seat, so the division gives the owner's index, which selects the
    // layout used to decode the code.
    const int seat = p / ludo::PIECES;
    const int cell = reader.ok() ? layout.cell_of_code(seat, code) : -1;
    if (reader.ok() && cell < 0) reader.fail("the code names no cell of its seat");
    const auto& done = snapshot->completed_players;
    // The reader is asked again because the line above may just have failed it, and kind must not
    // be called with a cell of -1.
    if (reader.ok() && layout.kind(cell) != LudoKind::END &&
        std::find(done.begin(), done.end(), ludo::seat_bit(seat)) != done.end())
      reader.fail("a finished seat has a piece off its END");
    snapshot->pieces.push_back(code);
  }
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

}  // namespace app

/*
 * Turns a snapshot into lines of text and back. Reading mirrors the order in to_text(), so a
 * change to one needs the same change in the other. Failures gather in the reader and are judged
 * at the end, where a failed read drops the partly filled snapshot and returns null.
 */
#include "game/g_tetris/g_tetris_serializer.h"

#include <limits>

#include "engine/core/log.h"
#include "game/g_tetris/g_tetris_snapshot.h"
#include "game/mode.h"

namespace app {

std::string TetrisSerializer::to_text(const TetrisSnapshot& snapshot) {
  std::string text = std::to_string(snapshot.score);
  text += '\n';
  for (const auto& row : snapshot.board) {
    for (int c = 0; c < TetrisRules::COL_COUNT; ++c) {
      if (c > 0) text += ',';
      text += std::to_string(int(row[size_t(c)]));
    }
    text += '\n';
  }
  text += std::to_string(snapshot.mode);
  text += '\n';
  return text;
}

void TetrisSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<TetrisSnapshot>();
  if (!snapshot) {
    engine::log_error("TetrisSerializer: no snapshot to save");
    file.discard();  // keep whatever the file held
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> TetrisSerializer::deserialize(engine::FileAccess& file) {
  // Cleared first so that a reused serializer does not report an earlier file's failure.
  _error.clear();
  SaveReader reader(file);
  auto snapshot = engine::make_ref<TetrisSnapshot>();
  snapshot->score = reader.int_line(0, MAX_SCORE);
  for (auto& row : snapshot->board) {
    const auto values =
        reader.int_csv(TetrisRules::COL_COUNT, TetrisRules::EMPTY, TetrisRules::TYPE_COUNT - 1);
    // Tested before the copy, which needs all ten values; this also catches a bad score line. The
    // accepted range, -1 to 6, fits int8_t.
    if (!reader.ok()) break;
    for (int c = 0; c < TetrisRules::COL_COUNT; ++c) row[size_t(c)] = int8_t(values[size_t(c)]);
  }
  // The mode line is optional; any whole number goes through Mode's own reading.
  const auto mode = reader.optional_int_line(std::numeric_limits<int64_t>::min(),
                                             std::numeric_limits<int64_t>::max());
  if (mode) snapshot->mode = Mode::from_value(*mode)->value;
  // Asked only while all is well, so an earlier error keeps its own message.
  if (reader.ok() && !reader.at_end()) reader.fail("more lines than a saved game holds");
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

}  // namespace app

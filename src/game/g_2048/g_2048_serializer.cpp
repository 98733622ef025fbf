/*
 * Writes a snapshot as text and reads it back, building a new snapshot only after the whole file
 * has passed the reader's checks.
 */
#include "game/g_2048/g_2048_serializer.h"

#include "engine/core/log.h"
#include "game/g_2048/g_2048_snapshot.h"

namespace app {

std::string G2048Serializer::to_text(const G2048Snapshot& snapshot) {
  std::string text = std::to_string(snapshot.score);
  text += '\n';
  // Index 2 in cell 0 and 1 in cell 5 give "2,0,0,0,0,1" followed by ten more zeros.
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    if (c > 0) text += ',';
    text += std::to_string(snapshot.indices[c]);
  }
  text += '\n';
  return text;
}

void G2048Serializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<G2048Snapshot>();
  if (!snapshot) {
    engine::log_error("G2048Serializer: no snapshot to save");
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> G2048Serializer::deserialize(engine::FileAccess& file) {
  // Keeps an earlier failure from showing after a good read.
  _error.clear();
  SaveReader reader(file);
  const int64_t score = reader.int_line(0, MAX_SCORE);
  const auto indices = reader.int_csv(G2048Rules::CELL_COUNT, 0, G2048Rules::MAX_INDEX);
  // Asked only while no error stands, so an earlier one is reported as it is.
  if (reader.ok() && !reader.at_end()) reader.fail("more lines than a saved game holds");
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  auto snapshot = engine::make_ref<G2048Snapshot>();
  snapshot->score = score;
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) snapshot->indices[c] = int(indices[c]);
  return snapshot;
}

}  // namespace app

/*
 * Writes a snapshot as lines of text and reads it back, checking the kinds against the limits of
 * the difficulty read before them. The reader's state is tested after the last line, so a bad file
 * gives null and a reason in _error, not a partly filled snapshot.
 */
#include "game/g_zuziver_erarev/sf_serializer.h"

#include <limits>

#include "engine/core/log.h"
#include "game/g_zuziver_erarev/sf_rules.h"
#include "game/g_zuziver_erarev/sf_snapshot.h"

namespace app {
namespace {

// An empty list still writes its newline, so the text keeps its four lines.
void append_csv(std::string& text, const std::vector<int>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(values[i]);
  }
  text += '\n';
}

}  // namespace

std::string SfSerializer::to_text(const SfSnapshot& snapshot) {
  std::string text = std::to_string(snapshot.score);
  text += '\n';
  text += std::to_string(snapshot.difficulty ? snapshot.difficulty->value : 1);
  text += '\n';
  append_csv(text, snapshot.front_item_kinds);
  append_csv(text, snapshot.back_item_kinds);
  return text;
}

void SfSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<SfSnapshot>();
  if (!snapshot) {
    engine::log_error("SfSerializer: no snapshot to save");
    file.discard();
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> SfSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto snapshot = engine::make_ref<SfSnapshot>();
  snapshot->score = reader.int_line(0, MAX_SCORE);
  snapshot->difficulty = Difficulty::from_value(
      reader.int_line(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
  // The difficulty must be known before the lists, as it sets their length and highest kind: value
  // 0 gives 3 * 3 * 3 = 27 entries from -1 to 5.
  const int d = snapshot->difficulty->value;
  const int slots = SfRules::slot_count(d);
  const int last_kind = SfRules::kind_count(d) - 1;
  for (auto* list : {&snapshot->front_item_kinds, &snapshot->back_item_kinds}) {
    for (int64_t v : reader.int_csv(slots, SfRules::EMPTY, last_kind)) list->push_back(int(v));
  }
  // Tested only while reading has gone well, so an earlier failure stays the reported reason.
  if (reader.ok() && !reader.at_end()) reader.fail("more lines than a saved game holds");
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

}  // namespace app

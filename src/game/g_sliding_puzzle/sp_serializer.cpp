/*
 * Writes a snapshot as text lines and reads it back in the same order. Neither side labels its
 * values, so to_text and deserialize must change together. Reading is all or nothing: a snapshot
 * is built only after the whole file has passed, otherwise _error is set and null returned.
 */
#include "game/g_sliding_puzzle/sp_serializer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/log.h"
#include "game/g_sliding_puzzle/sp_snapshot.h"

namespace app {

std::string SpSerializer::to_text(const SpSnapshot& s) {
  std::string text = std::to_string(s.score) + '\n';
  char buffer[32];
  // The shortest form of a double needs at most 24 characters, so the buffer is large enough.
  // to_chars writes no terminating zero, hence the append up to end.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s.countdown);
  text.append(buffer, end);
  text += '\n';
  text += std::to_string(s.enemy_num) + '\n';
  text += std::to_string(int(s.enemy_element)) + '\n';
  text += std::to_string(s.enemy_hp) + '\n';
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) {
    if (i > 0) text += ',';
    text += std::to_string(int(s.board[i]));
  }
  text += '\n';
  return text;
}

void SpSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<SpSnapshot>();
  if (!snapshot) {
    engine::log_error("SpSerializer: no snapshot to save");
    file.discard();  // keep whatever the file held
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> SpSerializer::deserialize(engine::FileAccess& file) {
  // Clears the message of an earlier failed load, so that a success leaves none behind.
  _error.clear();
  SaveReader reader(file);
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr double kHuge = std::numeric_limits<double>::max();
  const int64_t score = reader.int_line(0, kMax);
  const double countdown = reader.decimal_line(-kHuge, kHuge);
  const int64_t enemy_num = reader.int_line(0, MAX_ENEMY_NUM);
  const int64_t element = reader.int_line(0, SpRules::ELEMENT_COUNT - 1);
  const int64_t hp = reader.int_line(kMin, kMax);
  const auto board = reader.int_csv(SpRules::CELL_COUNT, 0, SpRules::ELEMENT_COUNT - 1);
  // Asked only while the reader is still ok, so an earlier error keeps its own message.
  if (reader.ok() && !reader.at_end()) reader.fail("more lines than a saved game holds");
  // The values read above may be used only after this check.
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  auto s = engine::make_ref<SpSnapshot>();
  s->score = score;
  s->countdown = std::clamp(countdown, 0.0, MAX_COUNTDOWN);
  s->enemy_num = enemy_num;
  s->enemy_element = SpElement(element);
  // The file holds the enemy's number less one, hence the + 1: a stored 0 caps the hit points at
  // 100. Negative values pass unchanged.
  s->enemy_hp = std::min(hp, SpRules::enemy_max_hp(enemy_num + 1));
  for (int i = 0; i < SpRules::CELL_COUNT; ++i) s->board[i] = int8_t(board[i]);
  return s;
}

}  // namespace app

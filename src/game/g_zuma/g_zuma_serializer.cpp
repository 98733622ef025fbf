/*
 * Turns a Zuma snapshot into lines of plain text and back. Writing goes through to_text, which
 * fixes the line order; reading takes the lines in that same order and checks each number against
 * its range. The reader remembers a failure, so the checks can run on and the result is judged
 * once at the end.
 */
#include "game/g_zuma/g_zuma_serializer.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/g_zuma/g_zuma_snapshot.h"

namespace app {

std::string ZumaSerializer::to_text(const ZumaSnapshot& s) {
  std::string text = std::to_string(s.score) + '\n' + std::to_string(s.map_id) + '\n' +
                     std::to_string(s.color_count) + '\n' + (s.endless_mode ? "true" : "false") +
                     '\n' + std::to_string(s.speed_option) + '\n';
  for (size_t i = 0; i < s.snake_head_positions.size(); ++i) {
    if (i > 0) text += ',';
    // The shortest text that reads back to the same ratio.
    char buffer[32];
    // The shortest form of a double takes at most 24 characters, so the buffer always has room.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s.snake_head_positions[i]);
    text.append(buffer, end);
  }
  text += '\n';
  for (const std::vector<int>& colors : s.snake_body_colors) {
    for (size_t i = 0; i < colors.size(); ++i) {
      if (i > 0) text += ',';
      text += std::to_string(colors[i]);
    }
    text += '\n';
  }
  return text;
}

void ZumaSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<ZumaSnapshot>();
  if (!snapshot) {
    engine::log_error("ZumaSerializer: no snapshot to save");
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> ZumaSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  auto s = engine::make_ref<ZumaSnapshot>();
  s->score = reader.int_line(0, MAX_SCORE);
  s->map_id = reader.int_line(-MAX_SCORE - 1, MAX_SCORE);
  s->color_count = reader.int_line(MIN_COLORS, MAX_COLORS);
  s->endless_mode = reader.line() == "true";
  s->speed_option = reader.int_line(0, MAX_SPEED_OPTION);
  s->snake_head_positions = reader.decimal_csv(-1, 0, 1);
  for (size_t i = 0; i < s->snake_head_positions.size() && reader.ok(); ++i) {
    // The colour count read above sets the limit: with 3 colours the indices run from 0 to 2.
    const std::vector<int64_t> colors = reader.int_csv(-1, 0, s->color_count - 1);
    if (reader.ok() && colors.empty()) reader.fail("a segment without balls");
    s->snake_body_colors.emplace_back(colors.begin(), colors.end());
  }
  // Exactly one colour line per ratio: the final line break ends the file, no line follows.
  if (reader.ok() && !file.eof_reached()) reader.fail("a line after the last segment's colours");
  // A partly filled snapshot never leaves this function; the caller gets null and the reason stays
  // in _error.
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return s;
}

}  // namespace app

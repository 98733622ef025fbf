/*
 * Writes and reads the lines that open a solitaire save, in the fixed order difficulty, score,
 * time; reading leaves the reader after them, ready for the game's own body.
 */
#include "game/card/solitaire_save_header.h"

#include <charconv>
#include <limits>

namespace app {

std::string join_values(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

std::string SolitaireSaveHeader::to_text() const {
  // The shortest text that reads back as the same double ("73.25", not "73.250000000000000").
  char time_text[40];
  // to_chars adds no terminating zero, so the string is built from the range up to this end
  // pointer.
  const auto end = std::to_chars(time_text, time_text + sizeof(time_text), time).ptr;
  return std::to_string(difficulty) + '\n' + std::to_string(score) + '\n' +
         std::string(time_text, end) + '\n';
}

SolitaireSaveHeader SolitaireSaveHeader::read(SaveReader& reader) {
  SolitaireSaveHeader h;
  h.difficulty =
      reader.int_line(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  h.score = reader.int_line(-MAX_SCORE, MAX_SCORE);
  h.time = reader.decimal_line(0, MAX_TIME);
  // A bad line also discards the values already read, so no half-filled header gets out.
  if (!reader.ok()) return {};
  return h;
}

}  // namespace app

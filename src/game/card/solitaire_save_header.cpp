#include "game/card/solitaire_save_header.h"

#include <cstdio>
#include <limits>

namespace app {

std::string SolitaireSaveHeader::to_text() const {
  // %.17g gives back the same double when read.
  char time_text[40];
  std::snprintf(time_text, sizeof(time_text), "%.17g", time);
  return std::to_string(difficulty) + '\n' + std::to_string(score) + '\n' + time_text + '\n';
}

SolitaireSaveHeader SolitaireSaveHeader::read(SaveReader& reader) {
  SolitaireSaveHeader h;
  h.difficulty =
      reader.int_line(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  h.score = reader.int_line(-MAX_SCORE, MAX_SCORE);
  h.time = reader.decimal_line(0, MAX_TIME);
  if (!reader.ok()) return {};
  return h;
}

}  // namespace app

/*
 * Writes a snapshot as plain lines and reads it back in the same order, so to_text and deserialize
 * must change together. Reading checks each line as it comes, then has the rules judge the rows as
 * a whole; any failure ends in null with the reason kept in _error.
 */
#include "game/g_klotski/klotski_serializer.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/log.h"
#include "game/g_klotski/klotski_snapshot.h"
#include "game/mode.h"

namespace app {

namespace {

std::string real_text(double v) {
  // Shortest text that reads back as the same double.
  char buf[32];
  // 12.5 comes out wrong with one or two digits and stops at three; 17 significant digits are
  // enough for every finite double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace

std::string KlotskiSerializer::to_text(const KlotskiSnapshot& snapshot) {
  std::string text = std::to_string(snapshot.mode) + '\n';
  // For a number game this writes an empty line, which must stay, since the reader takes the lines
  // by position.
  text += snapshot.texture_id + '\n';
  text += real_text(snapshot.score) + '\n';
  for (const auto& row : snapshot.tiles) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += ',';
      text += std::to_string(row[c]);
    }
    text += '\n';
  }
  return text;
}

void KlotskiSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<KlotskiSnapshot>();
  if (!snapshot) {
    engine::log_error("KlotskiSerializer: no snapshot to save");
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> KlotskiSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  // Any 64-bit value is read here, and the mode check below decides. The cast to int at the end is
  // reached only after that check has passed.
  const int64_t mode_value =
      reader.int_line(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  const std::string texture_id = reader.line();
  const double score = reader.decimal_line(0, std::numeric_limits<double>::max());
  if (reader.ok()) {
    const auto mode = Mode::from_value(mode_value);
    if (mode != Mode::NORMAL && mode != Mode::CHALLENGE)
      reader.fail("the mode is neither normal nor challenge");
  }
  KlotskiRules::Rows rows;
  // Rows up to the end of the file; blank lines may only trail.
  while (reader.ok() && !file.eof_reached() && int(rows.size()) <= KlotskiRules::MAX_SIZE) {
    const auto row =
        reader.int_csv(-1, KlotskiRules::GAP, KlotskiRules::MAX_SIZE * KlotskiRules::MAX_SIZE);
    if (!reader.ok()) break;
    if (row.empty()) {
      if (!reader.at_end()) reader.fail("a blank line between rows");
      break;
    }
    rows.emplace_back(row.begin(), row.end());
  }
  KlotskiRules::Grid grid;
  std::string why;
  if (reader.ok() && !KlotskiRules::from_rows(rows, grid, &why)) reader.fail(why);
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return engine::make_ref<KlotskiSnapshot>(int(mode_value), texture_id, score, std::move(rows));
}

}  // namespace app

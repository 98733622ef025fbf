/*
 * Turns a SudokuSnapshot into text and back. to_text and deserialize must keep the same order of
 * values and empty lines, since nothing in the text is labelled and the reader goes by position
 * alone. While reading, failures gather in the SaveReader, and the snapshot is handed out only
 * when there was none.
 */
#include "game/g_sudoku/sudoku_serializer.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/g_sudoku/sudoku_snapshot.h"

namespace app {

namespace {

void append_grid(std::string& text, const SudokuGrid& grid) {
  for (const auto& row : grid) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) text += ',';
      text += std::to_string(row[c]);
    }
    text += '\n';
  }
}

// Nine rows of nine integers within [lo, hi]; false after the reader's first failure.
bool read_grid(SaveReader& reader, SudokuGrid& grid, int64_t lo, int64_t hi) {
  for (auto& row : grid) {
    const auto values = reader.int_csv(9, lo, hi);
    // Tested before values is indexed, since a failed row is not relied on to hold nine numbers.
    if (!reader.ok()) return false;
    for (size_t c = 0; c < row.size(); ++c) row[c] = int(values[c]);
  }
  return true;
}

}  // namespace

std::string SudokuSerializer::to_text(const SudokuSnapshot& snapshot) {
  std::string text = std::to_string(snapshot.difficulty);
  text += "\n\n";
  // The shortest form of a double takes at most 24 characters. to_chars writes no terminator, so
  // the append is bounded by end.
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, snapshot.time);
  text.append(buf, ec == std::errc() ? end : buf);
  text += "\n\n";
  append_grid(text, snapshot.solution);
  text += '\n';
  append_grid(text, snapshot.fixed);
  text += '\n';
  append_grid(text, snapshot.filled);
  text += '\n';
  append_grid(text, snapshot.notes);
  return text;
}

void SudokuSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<SudokuSnapshot>();
  if (!snapshot) {
    engine::log_error("SudokuSerializer: no snapshot to save");
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> SudokuSerializer::deserialize(engine::FileAccess& file) {
  // A message from an earlier load must not outlive a good one.
  _error.clear();
  SaveReader reader(file);
  auto snapshot = engine::make_ref<SudokuSnapshot>();
  // Any value but 0, 1 and 2, a word included, is a moderate game.
  const std::string first = reader.line();
  long long difficulty = Difficulty::MODERATE->value;
  const auto [ptr, ec] = std::from_chars(first.data(), first.data() + first.size(), difficulty);
  // Both tests are needed: "2x" parses as 2 without an error, and only ptr shows that text was
  // left over.
  if (ec != std::errc() || ptr != first.data() + first.size())
    difficulty = Difficulty::MODERATE->value;
  snapshot->difficulty = Difficulty::from_value(difficulty)->value;
  reader.line();
  snapshot->time = reader.decimal_line(0, MAX_TIME);
  reader.line();
  // A failed grid skips its separator line. The later reads are still called, and the one ok()
  // test below covers them all.
  if (read_grid(reader, snapshot->solution, 1, 9)) reader.line();
  if (read_grid(reader, snapshot->fixed, 0, 9)) reader.line();
  if (read_grid(reader, snapshot->filled, 0, 9)) reader.line();
  read_grid(reader, snapshot->notes, 0, 511);
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

}  // namespace app

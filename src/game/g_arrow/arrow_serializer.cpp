/*
 * Turns an Arrow snapshot into lines of bare numbers and back. Writing builds the whole text in
 * memory and stores it with one call. Reading goes through a SaveReader whose failure state the
 * loops test, so a bad field ends the parse and the outcome is settled once at the bottom. Because
 * no line names its field, to_text() and deserialize() must keep the same order.
 */
#include "game/g_arrow/arrow_serializer.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "game/g_arrow/arrow_snapshot.h"

namespace app {

namespace {

template <typename T>
void append(std::string& text, T value) {
  // 32 characters hold the longest int64_t (20) and the longest shortest-form double (24), so the
  // conversion cannot run out of room.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, end);
}

}  // namespace

std::string ArrowSerializer::to_text(const ArrowSnapshot& s) {
  std::string text;
  // A missing difficulty is written as moderate, so the first line is a number in every case.
  append(text, s.difficulty ? s.difficulty->value : Difficulty::MODERATE->value);
  text += '\n';
  append(text, s.time);
  text += '\n';
  append(text, s.moves);
  text += '\n';
  append(text, int64_t(s.pieces.size()));
  text += '\n';
  for (const ArrowSnapshot::Piece& p : s.pieces) {
    append(text, int64_t(p.path.size()));
    text += '\n';
    for (const ArrowSnapshot::Cell& c : p.path) {
      append(text, c.x);
      text += ',';
      append(text, c.y);
      text += '\n';
    }
    append(text, p.direction.x);
    text += ',';
    append(text, p.direction.y);
    text += p.active ? ",1\n" : ",0\n";
  }
  return text;
}

void ArrowSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<ArrowSnapshot>();
  if (!snapshot) {
    engine::log_error("ArrowSerializer: no snapshot to save");
    file.discard();  // keep whatever the file held
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> ArrowSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  SaveReader reader(file);
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  auto snapshot = engine::make_ref<ArrowSnapshot>();
  snapshot->difficulty = Difficulty::from_value(reader.int_line(kMin, kMax));
  snapshot->time = reader.decimal_line(0, std::numeric_limits<double>::max());
  snapshot->moves = reader.int_line(0, MAX_MOVES);
  // The grid follows from the difficulty just read, which is why that line comes first. Easy is 8
  // by 14, so 112 cells cap both the piece count and each path length.
  const ArrowSnapshot::Cell size = ArrowSnapshot::dimensions_for(snapshot->difficulty);
  const int64_t cell_count = int64_t(size.x) * size.y;
  const int64_t count = reader.int_line(0, cell_count);
  // Which piece (1-based) holds each cell.
  std::vector<int> owner(size_t(cell_count), 0);
  for (int64_t i = 0; i < count && reader.ok(); ++i) {
    ArrowSnapshot::Piece piece;
    const int64_t length = reader.int_line(1, cell_count);
    for (int64_t k = 0; k < length && reader.ok(); ++k) {
      // The reader takes any integers here, so that a cell off the grid fails below with its
      // coordinates in the message.
      const std::vector<int64_t> xy = reader.int_csv(2, kMin, kMax);
      if (!reader.ok()) break;
      if (xy[0] < 0 || xy[1] < 0 || xy[0] >= size.x || xy[1] >= size.y) {
        reader.fail(engine::format("cell %lld,%lld lies outside the %dx%d grid", (long long)xy[0],
                                   (long long)xy[1], size.x, size.y));
        break;
      }
      // Cells are numbered row by row: with 10 columns, 3,4 is entry 43. Zero means free, hence
      // the owners counted from 1. A cell repeated within one path is refused too.
      int& who = owner[size_t(xy[1] * size.x + xy[0])];
      if (who != 0) {
        reader.fail(
            engine::format("cell %lld,%lld is in two pieces", (long long)xy[0], (long long)xy[1]));
        break;
      }
      who = int(i) + 1;
      piece.path.push_back({int(xy[0]), int(xy[1])});
    }
    const std::vector<int64_t> d = reader.int_csv(3, kMin, kMax);
    // A failure inside the cell loop also ends up here, so a half-read piece is not added.
    if (!reader.ok()) break;
    // Exactly one component may be non-zero: 0,-1 passes, while 0,0 and 1,1 fail the equality
    // test.
    if (d[0] < -1 || d[0] > 1 || d[1] < -1 || d[1] > 1 || (d[0] != 0) == (d[1] != 0)) {
      reader.fail(engine::format("direction %lld,%lld is not a unit step", (long long)d[0],
                                 (long long)d[1]));
      break;
    }
    piece.direction = {int(d[0]), int(d[1])};
    piece.active = d[2] == 1;
    snapshot->pieces.push_back(std::move(piece));
  }
  if (reader.ok() && !reader.at_end()) reader.fail("more lines than a saved game holds");
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  return snapshot;
}

}  // namespace app

/*
 * Turns a snapshot into lines of decimal text and back. Writing goes through to_text, whose line
 * order deserialize must follow exactly, since the lines carry no labels. Reading goes through
 * Lines, which checks numbers, tubes and whole models as they arrive and records a failure in the
 * shared SaveReader. After a failure the helpers return 0 or an empty tube, so deserialize can
 * read on and test for the error before it builds a snapshot.
 */
#include "game/g_liquid_sort/liquid_serializer.h"

#include <charconv>

#include "engine/core/log.h"
#include "game/g_liquid_sort/liquid_snapshot.h"

namespace app {

namespace {

void append_number(std::string& text, int64_t value) {
  // The longest int64_t, the minimum value, takes 20 characters, so to_chars always fits here and
  // `ec` needs no check. The text is not null-terminated, hence the append by range.
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  text.append(buffer, end);
}

void append_model(std::string& text, const LiquidModel& model) {
  append_number(text, int64_t(model.tubes.size()));
  text += '\n';
  for (const LiquidModel::Tube& tube : model.tubes) {
    for (size_t i = 0; i < tube.size(); ++i) {
      if (i > 0) text += ',';
      append_number(text, tube[i]);
    }
    // An empty tube still writes its line break. Without it the following tubes would move up by
    // one when read back.
    text += '\n';
  }
}

// Reads lines through SaveReader, except that a line past the end of the file reads as empty.
class Lines {
 public:
  explicit Lines(engine::FileAccess& file) : reader(file), _file(file) {}

  std::string next() {
    // The end of the file is tested before reading, so a short file gives empty lines here instead
    // of going through reader.line().
    if (reader.ok() && _file.eof_reached()) return {};
    return reader.line();
  }

  // A whole number in [lo, hi]; an empty or missing line is 0.
  int64_t number(int64_t lo, int64_t hi, const char* what) {
    const std::string text = next();
    // The 0 returned here skips the range check below, so a caller whose range leaves out 0 must
    // test for it itself, as model() does with the tube count.
    if (!reader.ok() || text.empty()) return 0;
    int64_t value = 0;
    if (!parse(text, value)) {
      reader.fail(engine::format("%s \"%s\" is not a whole number", what, text.substr(0, 32)));
      return 0;
    }
    if (value < lo || value > hi) {
      reader.fail(engine::format("%s %lld is not in %lld..%lld", what, (long long)value,
                                 (long long)lo, (long long)hi));
      return 0;
    }
    return value;
  }

  // One tube line: fields in [EMPTY, MAX_COLORS - 1], an empty field EMPTY, at most `capacity`.
  LiquidModel::Tube tube(int capacity) {
    const std::string text = next();
    LiquidModel::Tube out;
    if (!reader.ok() || text.empty()) return out;
    size_t start = 0;
    // Splits on commas and keeps empty fields: "3,,5" gives 3, EMPTY, 5, and "3," gives 3, EMPTY.
    // A wholly empty line has already returned as an empty tube, so it never becomes one EMPTY
    // layer.
    while (true) {
      const size_t comma = text.find(',', start);
      const std::string_view field =
          std::string_view(text).substr(start, comma == std::string::npos ? comma : comma - start);
      int64_t value = LiquidModel::EMPTY;
      if (!field.empty() && (!parse(field, value) || value < LiquidModel::EMPTY ||
                             value >= LiquidModel::MAX_COLORS)) {
        reader.fail(engine::format("colour \"%s\" is not a number in -1..%d",
                                   std::string(field.substr(0, 32)), LiquidModel::MAX_COLORS - 1));
        return {};
      }
      // Tested before the push, so a tube may reach the capacity exactly and the next field fails.
      if (int(out.size()) == capacity) {
        reader.fail(engine::format("more than %d layers in a tube", capacity));
        return {};
      }
      out.push_back(int(value));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    return out;
  }

  // A tube count and its tube lines into `model`.
  void model(LiquidModel& model, int64_t expected_tubes) {
    // A negative `expected_tubes` means no count is known yet and 1 to MAX_TUBES is accepted;
    // otherwise the count must match exactly. The check comes before the resize, so a huge count
    // in the file never sizes the vector.
    const int64_t count = number(0, LiquidSerializer::MAX_COUNT, "tube count");
    if (!reader.ok()) return;
    if (expected_tubes < 0 ? (count < 1 || count > LiquidModel::MAX_TUBES)
                           : count != expected_tubes) {
      reader.fail(expected_tubes < 0 ? engine::format("%lld tubes, not 1..%d", (long long)count,
                                                      LiquidModel::MAX_TUBES)
                                     : engine::format("a previous state of %lld tubes, not %lld",
                                                      (long long)count, (long long)expected_tubes));
      return;
    }
    model.tubes.resize(size_t(count));
    for (LiquidModel::Tube& t : model.tubes) {
      t = tube(model.capacity);
      if (!reader.ok()) return;
    }
  }

  SaveReader reader;

 private:
  // Plain decimal: an optional "-" and digits, nothing else.
  static bool parse(std::string_view text, int64_t& value) {
    const char* end = text.data() + text.size();
    // from_chars takes no leading space or "+", and reports a number too large for int64_t through
    // `ec`. Comparing `ptr` with the end rejects trailing characters, as in "12x". Empty text
    // fails too, so callers handle empty fields first.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
  }

  engine::FileAccess& _file;
};

}  // namespace

// Needs `snapshot.model` to be set, since it is dereferenced unchecked; serialize tests that
// before calling.
std::string LiquidSerializer::to_text(const LiquidSnapshot& snapshot) {
  std::string text;
  const LiquidModel& model = *snapshot.model;
  append_number(text, snapshot.difficulty ? snapshot.difficulty->value : 0);
  text += '\n';
  append_number(text, model.capacity);
  text += '\n';
  append_number(text, snapshot.moves);
  text += '\n';
  append_model(text, model);
  append_number(text, int64_t(snapshot.previous_states.size()));
  text += '\n';
  for (const LiquidModel& state : snapshot.previous_states) append_model(text, state);
  return text;
}

void LiquidSerializer::serialize(engine::FileAccess& file, const engine::Variant& data) {
  auto snapshot = data.as_object<LiquidSnapshot>();
  if (!snapshot || !snapshot->model) {
    engine::log_error("LiquidSerializer: no snapshot to save");
    file.discard();  // keep whatever the file held
    return;
  }
  file.store_string(to_text(*snapshot));
}

engine::Ref<engine::RefCounted> LiquidSerializer::deserialize(engine::FileAccess& file) {
  _error.clear();
  Lines lines(file);
  SaveReader& reader = lines.reader;
  const int64_t value = lines.number(INT64_MIN, INT64_MAX, "difficulty");
  const engine::Ref<Difficulty> difficulty = Difficulty::from_value(value);
  // Read without limits, so a wrong number gets the message below, which names the difficulty. An
  // empty file stops there too: its capacity reads as 0, which no difficulty has.
  const int64_t capacity = lines.number(INT64_MIN, INT64_MAX, "capacity");
  if (reader.ok() && capacity != LiquidModel::table_capacity(difficulty))
    reader.fail(engine::format("capacity %lld where %s holds %d", (long long)capacity,
                               difficulty->name, LiquidModel::table_capacity(difficulty)));
  // The upper limit is the largest 32-bit int, which keeps the cast to int below from changing the
  // value.
  const int64_t moves = lines.number(0, MAX_COUNT, "moves");
  LiquidModel model(difficulty);
  lines.model(model, -1);
  const int64_t previous = lines.number(0, MAX_COUNT, "previous state count");
  std::vector<LiquidModel> states;
  // The count is not used to reserve memory. If it promises more states than the file holds, the
  // first missing one reads as 0 tubes, which differs from the board's count of at least 1, and
  // the loop ends.
  for (int64_t i = 0; i < previous && reader.ok(); ++i) {
    states.emplace_back(difficulty);
    lines.model(states.back(), int64_t(model.tubes.size()));
  }
  if (!reader.ok()) {
    _error = reader.error();
    return nullptr;
  }
  // The model is moved only now, because the loop above still needs its tube count.
  auto snapshot = engine::make_ref<LiquidSnapshot>(difficulty, int(moves), std::move(model));
  snapshot->previous_states = std::move(states);
  return snapshot;
}

}  // namespace app

/*
 * Turns chart text into notes and back. Reading is lenient: bad members are counted while the rest
 * is kept, and the counts are reported together at the end. Writing regroups the notes by cell and
 * builds the text by hand, which fixes the layout and the order whatever order the notes were in.
 * Both directions put times through to_single, so they agree on which times are representable.
 */
#include "game/g_zivazid/zivazid_script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "game/g_zivazid/zivazid_song.h"

namespace app {

using engine::Dictionary;
using engine::Ref;
using engine::Variant;

namespace {

// The cell a "notes" key names: decimal digits only, 1 to 12; UNDEFINED otherwise.
ZivazidCell::Id cell_of_key(const Variant& key) {
  const std::string& text = key.as_string_ref();
  // The limit of four characters keeps the value at 9999 or below, so the sum cannot overflow.
  // Leading zeros pass, so "007" names cell 7 just as "7" does.
  if (!key.is_string() || text.empty() || text.size() > 4) return ZivazidCell::UNDEFINED;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return ZivazidCell::UNDEFINED;
    value = value * 10 + (c - '0');
  }
  return ZivazidCell::is_cell(value) ? ZivazidCell::Id(value) : ZivazidCell::UNDEFINED;
}

// A whole number in [low, high] (a float's fraction is dropped), else `fallback`.
int64_t read_integer(const Dictionary& d, const char* key, int64_t low, int64_t high,
                     int64_t fallback) {
  const Variant* v = d.find(key);
  if (!v || !v->is_number()) return fallback;
  const double x = v->as_float();
  // Written as negated comparisons so that a NaN fails them and gives the fallback. The upper test
  // allows anything below high + 1, because the fraction is dropped afterwards: with high 10, 10.9
  // reads as 10 but 11 is refused. At the lower end 0.5 is refused when low is 1.
  if (!(x >= double(low)) || !(x < double(high) + 1)) return fallback;
  return v->as_int();
}

// `x` with single precision, when it rounds to a finite float. The float's largest value is
// written 3.4028235e+38, which reads back a little above it, so the band that rounds down to it
// is taken too.
bool to_single(double x, float& out) {
  constexpr double kMax = std::numeric_limits<float>::max();
  constexpr double kRoundsToMax = 3.4028235677973366e38;  // kMax plus half of its last step
  // The limit itself is refused, since a value exactly halfway rounds away from kMax to infinity.
  if (!std::isfinite(x) || std::fabs(x) >= kRoundsToMax) return false;
  // A double above kMax lies outside float's finite range, so it is pinned to kMax with its sign
  // kept instead of being cast.
  out = std::fabs(x) > kMax ? float(std::copysign(kMax, x)) : float(x);
  return true;
}

bool read_time(const Variant& v, float& out) {
  return v.is_number() && to_single(v.as_float(), out);
}

void append_float(std::string& out, float value) {
  char buf[32];
  // Without a precision argument to_chars writes the shortest digits that read back to the same
  // float, and it ignores the locale, so the decimal separator is always a point.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  // On failure the end is moved back to the start, so nothing is appended.
  if (ec != std::errc()) end = buf;
  out.append(buf, end);
}

}  // namespace

std::string ZivazidScript::get_music_info_path() const {
  // A description with no path of its own, such as one built in memory, falls through to the path
  // remembered from the file.
  if (music_info && !music_info->get_path().empty()) return music_info->get_path();
  return music_info_path;
}

Ref<ZivazidScript> ZivazidScript::deserialize(std::string_view json, const std::string& what) {
  std::optional<Variant> parsed = engine::parse_json(json);
  if (!parsed || !parsed->is_dictionary()) return nullptr;
  const Dictionary data = parsed->as_dictionary();
  auto script = engine::make_ref<ZivazidScript>();

  const Variant* music = data.find("music_info");
  if (music && music->is_string()) script->music_info_path = music->as_string();
  script->music_info = ZivazidSong::load_music_info(script->music_info_path);
  // Missing music is logged but does not reject the chart, so a caller that needs sound has to
  // check music_info itself, as ZivazidSong::is_playable does.
  if (!script->music_info)
    engine::log_error(
        "Failed to load music info from %s",
        music ? (music->is_string() ? music->as_string() : music->to_string()) : std::string());

  // The range is all of int32, not just the three known difficulties, so a file's 7 is kept as 7.
  script->difficulty = read_integer(data, "difficulty", std::numeric_limits<int32_t>::min(),
                                    std::numeric_limits<int32_t>::max(), 0);
  script->spb = read_integer(data, "spb", 1, std::numeric_limits<int32_t>::max(), kDefaultSpb);

  int bad_keys = 0, bad_values = 0, bad_times = 0;
  const Variant* notes = data.find("notes");
  const bool notes_ok = notes && notes->is_dictionary();
  if (notes_ok) {
    const Dictionary cells = notes->as_dictionary();
    for (const auto& [key, value] : cells) {
      const ZivazidCell::Id cell = cell_of_key(key);
      if (cell == ZivazidCell::UNDEFINED) {
        ++bad_keys;
        continue;
      }
      const engine::Array* times = value.get_if<engine::Array>();
      if (!times) {
        ++bad_values;
        continue;
      }
      script->notes.reserve(script->notes.size() + times->size());
      for (const Variant& t : *times) {
        float time = 0;
        if (!read_time(t, time)) {
          ++bad_times;
          continue;
        }
        // The timestamp is a double holding a value already rounded to single precision: 0.1 in
        // the file becomes about 0.1000000015. Saving it again therefore yields the same text.
        script->notes.push_back(engine::make_ref<ZivazidNoteData>(cell, double(time)));
      }
    }
  }
  if (!notes_ok || bad_keys || bad_values || bad_times) {
    std::string skipped;
    if (!notes_ok) skipped = "\"notes\" is missing or not an object";
    // Joins only the counts that are not zero. Two bad keys and one bad time give "2 key(s) that
    // are not cells 1 to 12, 1 time(s) that are not finite numbers".
    auto add = [&](int count, const char* text) {
      if (!count) return;
      if (!skipped.empty()) skipped += ", ";
      skipped += std::to_string(count) + text;
    };
    add(bad_keys, " key(s) that are not cells 1 to 12");
    add(bad_values, " value(s) that are not arrays");
    add(bad_times, " time(s) that are not finite numbers");
    engine::log_warning("Script %s: skipped %s", what, skipped);
  }
  return script;
}

std::string ZivazidScript::serialize(const ZivazidScript& script) {
  // One slot more than there are cells, so a cell's number is its index.
  std::array<std::vector<float>, ZivazidCell::kCount + 1> cells;
  for (const Ref<ZivazidNoteData>& note : script.notes) {
    if (!note || !ZivazidCell::is_cell(note->cell)) continue;
    float time = 0;
    if (!to_single(note->timestamp, time)) continue;
    // -0 would be written "-0" and read back as the integer 0.
    cells[note->cell].push_back(time == 0 ? 0.0f : time);
  }
  std::string out;
  out.reserve(128 + script.notes.size() * 16);
  out += "{\n  \"music_info\": ";
  out += engine::to_json_text(Variant(script.get_music_info_path()));
  out += ",\n  \"difficulty\": " + std::to_string(script.difficulty);
  out += ",\n  \"spb\": " + std::to_string(script.spb);
  out += ",\n  \"notes\": {";
  bool first_cell = true;
  for (int cell = ZivazidCell::L_BL; cell <= ZivazidCell::M_T; ++cell) {
    std::vector<float>& times = cells[cell];
    if (times.empty()) continue;
    // Sorting happens after rounding to float, so the order holds for the values as written. Equal
    // times are all kept.
    std::sort(times.begin(), times.end());
    out += first_cell ? "\n    \"" : ",\n    \"";
    first_cell = false;
    out += std::to_string(cell);
    out += "\": [";
    for (size_t i = 0; i < times.size(); ++i) {
      out += i ? ",\n      " : "\n      ";
      append_float(out, times[i]);
    }
    out += "\n    ]";
  }
  // When no cell was written the brace opened above is closed on the same line, giving "notes":
  // {}.
  out += first_cell ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

Ref<ZivazidScript> ZivazidScript::load(const std::string& path) {
  std::optional<std::string> text = engine::read_file(path);
  Ref<ZivazidScript> script = text ? deserialize(*text, path) : nullptr;
  if (!script) {
    engine::log_error("Failed to load script from %s", path);
    return nullptr;
  }
  // deserialize uses the path only in its messages, so it has to be recorded on the chart here.
  script->set_path(path);
  return script;
}

}  // namespace app

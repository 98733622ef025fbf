/*
 * Turns a song's dictionary into a MusicInfo and back, and derives beat and bar counts from tempo
 * and stream length. from_data checks all fields first, then the paths, and loads the stream last,
 * so a song it returns has a stream and a positive bpm and bpb. The getters still guard against
 * zero, since the fields are public.
 */
#include "global/services/music/music_info.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/io/paths.h"

namespace app {

using engine::Dictionary;
using engine::Variant;

namespace {

// A text field that must be present.
bool read_text(const Dictionary& d, const char* key, std::string& out, const std::string& path,
               bool required) {
  // When `required` is false a missing key is accepted and `out` keeps its default; a value of
  // another type fails either way.
  const Variant* v = d.find(key);
  if (!v) {
    if (required) engine::log_error("Failed to load music info %s: \"%s\" is missing", path, key);
    return !required;
  }
  if (!v->is_string()) {
    engine::log_error("Failed to load music info %s: \"%s\" is not a text", path, key);
    return false;
  }
  out = v->as_string();
  return true;
}

// A whole number of at least 1 (a float with no fraction counts).
bool read_positive(const Dictionary& d, const char* key, int64_t& out, const std::string& path) {
  const Variant* v = d.find(key);
  if (!v) {
    engine::log_error("Failed to load music info %s: \"%s\" is missing", path, key);
    return false;
  }
  const double x = v->as_float(std::nan(""));
  // Written as !(x >= 1) so that NaN, the fallback for a value without a number, fails too. 120
  // and 120.0 pass; 0, 120.5 and anything above 1e9 do not.
  if (!v->is_number() || !(x >= 1) || x > 1e9 || std::floor(x) != x) {
    engine::log_error("Failed to load music info %s: \"%s\" must be a whole number of at least 1",
                      path, key);
    return false;
  }
  out = int64_t(x);
  return true;
}

}  // namespace

double MusicInfo::get_length() const {
  return stream ? stream->get_length() : 0.0;
}

int64_t MusicInfo::get_beat_count() const {
  if (bpm < 1) return 0;
  // At 120 bpm a stream of 90.2 s has 180.4 beats, which gives 180.
  return std::llround(double(bpm) * get_length() / 60.0);
}

double MusicInfo::get_beat_interval() const {
  return bpm < 1 ? 0.0 : 60.0 / double(bpm);
}

int64_t MusicInfo::get_bar_count() const {
  if (bpb < 1) return 0;
  // Starts from the rounded beat count, so it is rounded twice: 182 beats at 4 per bar are 45.5
  // and give 46.
  return std::llround(double(get_beat_count()) / double(bpb));
}

bool MusicInfo::to_data(Dictionary& data) const {
  data.set("id", id);
  // The path is stored, not the loaded stream; from_data loads it again.
  data.set("stream", stream_path);
  data.set("cover", cover);
  data.set("title", title);
  data.set("artists", artists);
  data.set("source", source);
  data.set("bpm", bpm);
  data.set("bpb", bpb);
  return true;
}

engine::Ref<MusicInfo> MusicInfo::from_data(const Dictionary& d, const std::string& path) {
  auto info = engine::make_ref<MusicInfo>();
  bool ok = read_text(d, "id", info->id, path, true);
  // The read stands left of && so that it runs even after a failure, and one load logs every bad
  // field.
  ok = read_text(d, "stream", info->stream_path, path, true) && ok;
  ok = read_text(d, "cover", info->cover, path, false) && ok;
  ok = read_text(d, "title", info->title, path, false) && ok;
  ok = read_text(d, "artists", info->artists, path, false) && ok;
  ok = read_text(d, "source", info->source, path, false) && ok;
  ok = read_positive(d, "bpm", info->bpm, path) && ok;
  ok = read_positive(d, "bpb", info->bpb, path) && ok;
  if (!ok) return nullptr;
  for (const std::string* ref : {&info->stream_path, &info->cover}) {
    // An empty cover means no picture and skips the path check; an empty stream path does not.
    if (ref->empty() && ref == &info->cover) continue;
    if (!engine::is_res_path(*ref) && !engine::is_user_path(*ref)) {
      engine::log_error("Failed to load music info %s: \"%s\" is not a res:// or user:// path",
                        path, *ref);
      return nullptr;
    }
  }
  info->stream = engine::AudioStream::load(info->stream_path);
  if (!info->stream) {
    engine::log_error("Failed to load music info %s: cannot load stream %s", path,
                      info->stream_path);
    return nullptr;
  }
  return info;
}

void MusicInfo::register_type() {
  engine::ResourceLoader::register_type(TYPE, [](const Dictionary& d, const std::string& path) {
    return engine::Ref<engine::Resource>(from_data(d, path));
  });
}

}  // namespace app

#pragma once
// A song of the rhythm game, shipped as a data resource:
//   { "type": "MusicInfo", "id": "...", "stream": "res://...ogg", "cover": "res://...png",
//     "title": "...", "artists": "...", "source": "...", "bpm": 120, "bpb": 4 }
// The stream is loaded with the song; the cover is a path the views load when they show it.
// A song without a playable stream, or with bpm or bpb below 1, does not load.
#include <cstdint>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"

namespace app {

class MusicInfo : public engine::Resource {
 public:
  static constexpr const char* TYPE = "MusicInfo";

  std::string id;
  engine::Ref<engine::AudioStream> stream;
  std::string stream_path;
  std::string cover;  // res:// path of the picture, "" for none
  std::string title;
  std::string artists;
  std::string source;  // may span lines
  int64_t bpm = 120;   // beats per minute, at least 1
  int64_t bpb = 4;     // beats per bar, at least 1

  // The stream's length in seconds (0 without a stream).
  double get_length() const;
  // bpm x length / 60, to the nearest whole number (halves away from zero).
  int64_t get_beat_count() const;
  // 60 / bpm seconds (0 when bpm is below 1).
  double get_beat_interval() const;
  // Beat count / bpb, to the nearest whole number (halves away from zero); 0 when bpb is below 1.
  int64_t get_bar_count() const;

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Null, with the reason logged, when a field is missing or wrong.
  static engine::Ref<MusicInfo> from_data(const engine::Dictionary& data, const std::string& path);
  static void register_type();
};

}  // namespace app

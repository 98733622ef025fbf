#pragma once
// Ogg Vorbis sounds. The file stays compressed in memory and each playback decodes it as it
// plays, so a long song costs its file size, not its decoded size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioStreamOggVorbis : public AudioStream {
 public:
  // Null (and an error in the log) when the data is not a playable Ogg Vorbis stream.
  static Ref<AudioStreamOggVorbis> load_from_file(const std::string& path);
  static Ref<AudioStreamOggVorbis> load_from_memory(std::vector<uint8_t> bytes,
                                                    const std::string& name = "<memory>");

  Ref<AudioStreamPlayback> instantiate_playback() const override;
  int64_t get_length_frames() const override { return _frames; }
  int get_mix_rate() const override { return _rate; }
  int get_channels() const override { return _channels; }

  // Use load_from_*.
  AudioStreamOggVorbis(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name,
                       int channels, int rate, int64_t frames);

 private:
  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  std::string _name;
  int _channels;
  int _rate;
  int64_t _frames;
};

}  // namespace engine

#pragma once
// Sounds held whole in memory as float samples: WAV files (SDL's loader) and sounds made in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class AudioStreamWAV : public AudioStream {
 public:
  // Interleaved samples, one or two channels. Bad arguments give an empty stream.
  AudioStreamWAV(std::vector<float> samples, int channels, int mix_rate);

  // Null (and an error in the log) when the file is missing or not a WAV SDL can read.
  static Ref<AudioStreamWAV> load_from_file(const std::string& path);
  static Ref<AudioStreamWAV> load_from_memory(const void* data, size_t size,
                                              const std::string& name = "<memory>");

  Ref<AudioStreamPlayback> instantiate_playback() const override;
  int64_t get_length_frames() const override;
  int get_mix_rate() const override { return _rate; }
  int get_channels() const override { return _channels; }
  const std::vector<float>& get_data() const { return *_samples; }

 private:
  std::shared_ptr<const std::vector<float>> _samples;
  int _channels;
  int _rate;
};

}  // namespace engine

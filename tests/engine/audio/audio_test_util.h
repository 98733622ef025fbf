#pragma once
// Small helpers shared by the audio tests: tones, and reading back recordings.
#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_wav.h"
#include "engine/core/math.h"

namespace engine::test {

// A stream of `seconds` of sine at `hz` (left) and `hz_right` (right; same as left when 0).
inline Ref<AudioStreamWAV> make_tone(double seconds, double hz, float amplitude = 0.5f,
                                     double hz_right = 0, int rate = 44100) {
  if (hz_right <= 0) hz_right = hz;
  size_t n = size_t(std::llround(seconds * rate));
  std::vector<float> s(n * 2);
  for (size_t i = 0; i < n; ++i) {
    s[2 * i] = amplitude * float(std::sin(kTau * hz * double(i) / rate));
    s[2 * i + 1] = amplitude * float(std::sin(kTau * hz_right * double(i) / rate));
  }
  return make_ref<AudioStreamWAV>(std::move(s), 2, rate);
}

// A constant level (easy to measure exactly through gains).
inline Ref<AudioStreamWAV> make_dc(double seconds, float level, int rate = 44100) {
  return make_ref<AudioStreamWAV>(std::vector<float>(size_t(std::llround(seconds * rate)), level),
                                  1, rate);
}

struct Recording {
  bool ok = false;
  int rate = 0;
  std::vector<float> samples;  // interleaved stereo
  size_t frames() const { return samples.size() / 2; }
  float peak() const {
    float p = 0;
    for (float s : samples) p = std::max(p, std::abs(s));
    return p;
  }
  double rms() const {
    double acc = 0;
    for (float s : samples) acc += double(s) * s;
    return samples.empty() ? 0.0 : std::sqrt(acc / double(samples.size()));
  }
};

// Reads a float stereo WAV written by the recording switch, through SDL's own loader.
inline Recording read_recording(const std::string& path) {
  Recording r;
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return r;
  if (spec.format == AUDIO_F32SYS && spec.channels == 2) {
    r.samples.resize(len / sizeof(float));
    std::memcpy(r.samples.data(), buf, r.samples.size() * sizeof(float));
    r.rate = spec.freq;
    r.ok = true;
  }
  SDL_FreeWAV(buf);
  return r;
}

}  // namespace engine::test

#pragma once
// Spectrum of a bus's signal, per channel, for visualisers. The analyser passes the sound through
// unchanged and keeps its latest window (Hann, fft_size frames); the transform runs on the
// reader's thread when it asks, at most once per quarter window of new sound, so nothing is
// analysed while nobody reads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_effect.h"
#include "engine/core/math.h"

namespace engine {

class AudioEffectSpectrumAnalyzer : public AudioEffect {
 public:
  enum class MagnitudeMode { kAverage, kMax };

  // fft_size is rounded to a power of two between 256 and 8192.
  explicit AudioEffectSpectrumAnalyzer(int fft_size = 2048);

  // Magnitude of each channel (x left, y right) over [from_hz, to_hz]: a full-scale sine reads
  // about 1.0 in the band that holds it, silence 0. Main thread.
  Vector2 get_magnitude_for_frequency_range(float from_hz, float to_hz,
                                            MagnitudeMode mode = MagnitudeMode::kMax) const;
  int get_fft_size() const { return _size; }
  // Transforms run so far (each on a read that found a quarter window of new sound).
  int get_transform_count() const;
  float get_bin_width_hz() const;

  void set_mix_rate(int rate) override;
  void process(float* stereo, int frames) override;

 private:
  // Under _lock: the transform of the latest window when enough new sound came in.
  void _refresh() const;

  int _size;
  // Written by the audio thread only; the reader copies it out (a sample or two may be a block
  // newer than the rest, which a visualiser does not see).
  std::unique_ptr<std::atomic<float>[]> _history;  // ring of the last _size stereo frames
  std::atomic<int> _write{0};                      // next frame of the ring
  std::atomic<uint64_t> _written{0};               // frames ever written
  std::vector<float> _window;                      // Hann
  std::vector<int> _bitrev;
  std::vector<float> _cos, _sin;  // twiddles
  mutable std::mutex _lock;       // readers
  mutable std::vector<float> _re, _im;
  mutable std::vector<float> _magnitudes;  // 2 x (_size / 2 + 1)
  mutable uint64_t _analysed_at = 0;       // _written at the last transform
  mutable int _transforms = 0;
  int _rate = 44100;
};

}  // namespace engine

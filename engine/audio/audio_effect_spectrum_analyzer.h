#pragma once
// Spectrum of a bus's signal, per channel, for visualisers. The analyser passes the sound through
// unchanged and keeps the magnitudes of the latest window (Hann, fft_size frames).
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
  float get_bin_width_hz() const;

  void set_mix_rate(int rate) override;
  void process(float* stereo, int frames) override;

 private:
  void analyse();

  int _size;
  int _rate = 44100;
  std::vector<float> _window;   // Hann
  std::vector<float> _history;  // ring of the last _size stereo frames
  int _write = 0;               // next frame of the ring
  int _since_analysis = 0;
  std::vector<int> _bitrev;
  std::vector<float> _cos, _sin;  // twiddles
  std::vector<float> _re, _im;    // work
  std::vector<float> _mag_work;   // 2 x (_size / 2 + 1), filled on the audio thread
  mutable std::mutex _published_lock;
  std::vector<float> _published;  // what readers see
  int _published_rate = 44100;
};

}  // namespace engine

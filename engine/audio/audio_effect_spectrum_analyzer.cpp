/*
 * Copies a bus's sound into a ring on the audio side and turns the newest window into per-channel
 * magnitudes on the reading side. process() takes no lock and hands frames over through atomics,
 * while readers share the scratch arrays and magnitudes under _lock. A range read goes through
 * _refresh(), which reuses the last result until enough new frames have arrived, then folds the
 * bins of the range into one value per channel.
 */
#include "engine/audio/audio_effect_spectrum_analyzer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioEffectSpectrumAnalyzer::AudioEffectSpectrumAnalyzer(int fft_size) {
  // Doubling rounds up: 1000 gives 1024, 5000 gives 8192, and zero or less stays at 256. The bit
  // reversal and the butterflies need a power of two.
  int n = 256;
  while (n < fft_size && n < 8192) n *= 2;
  _size = n;
  _window.resize(size_t(n));
  // Dividing by n, not n - 1, makes the weights sum to n / 2, which the scaling in _refresh()
  // counts on.
  for (int i = 0; i < n; ++i) _window[size_t(i)] = float(0.5 - 0.5 * std::cos(kTau * i / n));
  _history = std::make_unique<std::atomic<float>[]>(size_t(n) * 2);
  for (size_t i = 0; i < size_t(n) * 2; ++i) _history[i].store(0.0f, std::memory_order_relaxed);
  _bitrev.resize(size_t(n));
  int bits = 0;
  while ((1 << bits) < n) ++bits;
  for (int i = 0; i < n; ++i) {
    int r = 0;
    // Mirrors the index bits: with n = 256 there are 8 bits, so 1 goes to 128 and 3 to 192.
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    _bitrev[size_t(i)] = r;
  }
  _cos.resize(size_t(n / 2));
  _sin.resize(size_t(n / 2));
  for (int i = 0; i < n / 2; ++i) {
    _cos[size_t(i)] = float(std::cos(kTau * i / n));
    _sin[size_t(i)] = float(-std::sin(kTau * i / n));
  }
  _re.resize(size_t(n));
  _im.resize(size_t(n));
  _magnitudes.assign(size_t(n / 2 + 1) * 2, 0.0f);
}

int AudioEffectSpectrumAnalyzer::get_transform_count() const {
  std::lock_guard<std::mutex> g(_lock);
  return _transforms;
}

float AudioEffectSpectrumAnalyzer::get_bin_width_hz() const {
  std::lock_guard<std::mutex> g(_lock);
  return float(_rate) / float(_size);
}

void AudioEffectSpectrumAnalyzer::set_mix_rate(int rate) {
  std::lock_guard<std::mutex> g(_lock);
  // The rate must stay above zero because the bin width derived from it is a divisor.
  _rate = rate > 0 ? rate : 44100;
}

void AudioEffectSpectrumAnalyzer::process(float* stereo, int frames) {
  int w = _write.load(std::memory_order_relaxed);
  for (int i = 0; i < frames; ++i) {
    _history[size_t(w) * 2].store(stereo[2 * i], std::memory_order_relaxed);
    _history[size_t(w) * 2 + 1].store(stereo[2 * i + 1], std::memory_order_relaxed);
    if (++w == _size) w = 0;
  }
  // Published after the samples, so a reader that acquires this index also sees the frames stored
  // before it.
  _write.store(w, std::memory_order_release);
  _written.fetch_add(uint64_t(frames), std::memory_order_release);
}

void AudioEffectSpectrumAnalyzer::_refresh() const {
  const uint64_t written = _written.load(std::memory_order_acquire);
  // With 2048 frames this waits for 512 new ones; until the first transform the magnitudes stay at
  // zero.
  if (written - _analysed_at < uint64_t(_size / 4)) return;
  _analysed_at = written;
  const int n = _size;
  ++_transforms;
  const int oldest = _write.load(std::memory_order_acquire);
  // Both channels in one complex transform: left is the real part, right the imaginary part.
  for (int i = 0; i < n; ++i) {
    int src = (oldest + i) % n;  // oldest first
    int dst = _bitrev[size_t(i)];
    float w = _window[size_t(i)];
    // Bit-reversed placement lets the butterflies run in place and leave the bins in natural
    // order.
    _re[size_t(dst)] = _history[size_t(src) * 2].load(std::memory_order_relaxed) * w;
    _im[size_t(dst)] = _history[size_t(src) * 2 + 1].load(std::memory_order_relaxed) * w;
  }
  for (int len = 2; len <= n; len <<= 1) {
    int half = len / 2, stride = n / len;
    for (int start = 0; start < n; start += len) {
      for (int k = 0; k < half; ++k) {
        float wr = _cos[size_t(k * stride)], wi = _sin[size_t(k * stride)];
        size_t a = size_t(start + k), b = a + size_t(half);
        float tr = _re[b] * wr - _im[b] * wi;
        float ti = _re[b] * wi + _im[b] * wr;
        _re[b] = _re[a] - tr;
        _im[b] = _im[a] - ti;
        _re[a] += tr;
        _im[a] += ti;
      }
    }
  }
  // Hann's sum is n / 2; one-sided spectrum doubles all but DC and Nyquist.
  const int bins = n / 2 + 1;
  for (int k = 0; k < bins; ++k) {
    // Bin k's mirror; the modulo sends k = 0 to itself. Real input has conjugate mirror bins, so
    // half sums and differences separate left from right.
    int j = (n - k) % n;
    float zr = _re[size_t(k)], zi = _im[size_t(k)], yr = _re[size_t(j)], yi = _im[size_t(j)];
    float lr = 0.5f * (zr + yr), li = 0.5f * (zi - yi);
    float rr = 0.5f * (zi + yi), ri = -0.5f * (zr - yr);
    // A full-scale sine centred on a bin peaks at n / 4 after the window, so 4 / n brings it to 1.
    float scale = (k == 0 || k == n / 2) ? 2.0f / n : 4.0f / n;
    _magnitudes[size_t(k) * 2] = std::sqrt(lr * lr + li * li) * scale;
    _magnitudes[size_t(k) * 2 + 1] = std::sqrt(rr * rr + ri * ri) * scale;
  }
}

Vector2 AudioEffectSpectrumAnalyzer::get_magnitude_for_frequency_range(float from_hz, float to_hz,
                                                                       MagnitudeMode mode) const {
  std::lock_guard<std::mutex> g(_lock);
  if (!std::isfinite(from_hz) || !std::isfinite(to_hz)) return {};
  _refresh();
  if (to_hz < from_hz) std::swap(from_hz, to_hz);
  const int bins = _size / 2 + 1;
  const float width = float(_rate) / float(_size);
  // At 44100 Hz and 2048 frames a bin is about 21.5 Hz, so 100 to 200 Hz reads bins 5 to 9. A
  // range narrower than a bin still reads one.
  int lo = std::clamp(int(std::lround(from_hz / width)), 0, bins - 1);
  int hi = std::clamp(int(std::lround(to_hz / width)), 0, bins - 1);
  Vector2 acc;
  for (int k = lo; k <= hi; ++k) {
    float l = _magnitudes[size_t(k) * 2], r = _magnitudes[size_t(k) * 2 + 1];
    if (mode == MagnitudeMode::kMax) {
      acc.x = std::max(acc.x, l);
      acc.y = std::max(acc.y, r);
    } else {
      acc.x += l;
      acc.y += r;
    }
  }
  if (mode == MagnitudeMode::kAverage) acc /= float(hi - lo + 1);
  return acc;
}

}  // namespace engine

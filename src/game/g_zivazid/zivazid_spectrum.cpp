/*
 * Turns an analyser's magnitudes into smoothed bar heights and passes them to a material. The
 * edges, values and names are sized together by configure, and update moves each value towards its
 * level while writing only what changed.
 */
#include "game/g_zivazid/zivazid_spectrum.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_effect_spectrum_analyzer.h"

namespace app {

namespace {
constexpr double kRest = 1e-4;
}  // namespace

void ZivazidSpectrum::configure() {
  const int n = std::max(1, vu_count);
  const double f0 = std::max(freq_min, 20.0);
  // A freq_max below the lower limit is raised to it, which makes all bands zero-width rather than
  // reversed.
  const double f1 = std::max(freq_max, f0);
  _edges.assign(size_t(n) + 1, f0);
  // Equal ratios, not equal steps: three bands from 20 to 20000 Hz get the edges 20, 200, 2000 and
  // 20000.
  for (int i = 0; i < n; ++i) _edges[size_t(i) + 1] = f0 * std::pow(f1 / f0, double(i + 1) / n);
  _values.assign(size_t(n), 0.0);
  _names.resize(size_t(n));
  for (int i = 0; i < n; ++i) _names[size_t(i)] = "hz" + std::to_string(i);
}

double ZivazidSpectrum::level(engine::Vector2 magnitude, int band) const {
  const double n = double(std::max(1, vu_count));
  const double m = double(magnitude.length()) * (1 + (double(band) / n) * energy_compensation);
  // The negated tests also catch NaN, and they keep zero from the logarithm and from the division.
  if (!(m > 0) || !(min_db > 0)) return 0;
  // With min_db 64, a magnitude of 0.1 in band 0 is -20 dB, giving 44 / 64 = 0.6875.
  return std::clamp((20 * std::log10(m) + min_db) / min_db, 0.0, 1.0);
}

void ZivazidSpectrum::update(const engine::AudioEffectSpectrumAnalyzer* analyzer,
                             engine::Material* material) {
  // Only a change of vu_count is noticed here; new frequency limits need an explicit configure.
  if (_values.size() != size_t(std::max(1, vu_count))) configure();
  for (int i = 0; i < int(_values.size()); ++i) {
    const double target = analyzer ? level(analyzer->get_magnitude_for_frequency_range(
                                               float(lower_edge(i)), float(upper_edge(i))),
                                           i)
                                   : 0.0;
    double& v = _values[size_t(i)];
    // A band this close to its level rests on it, so a still spectrum stops changing the
    // material (and stops being redrawn).
    const double next =
        std::abs(target - v) < kRest ? target : v + (target - v) * visualizer_lerp_speed;
    if (next == v && (!material || material->has_shader_parameter(_names[size_t(i)]))) continue;
    v = next;
    if (material) material->set_shader_parameter(_names[size_t(i)], v);
  }
}

}  // namespace app

#pragma once
// The rhythm page's spectrum: `vu_count` bands spaced evenly in pitch from max(freq_min, 20 Hz)
// to freq_max. Each frame a band's level is the analyser's two-channel magnitude over it,
// lifted by 1 + (i / vu_count) × energy_compensation for the quieter highs, in decibels mapped
// from -min_db..0 to 0..1; the shown value moves towards the level by visualizer_lerp_speed.
// The values go to a material as "hz0", "hz1", ... which the spectrum rectangle draws.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace engine {
class AudioEffectSpectrumAnalyzer;
}

namespace app {

class ZivazidSpectrum {
 public:
  int vu_count = 32;
  double freq_min = 0.0;
  double freq_max = 20000.0;
  double min_db = 64;
  double energy_compensation = 4.0;
  double visualizer_lerp_speed = 0.5;

  // Band edges and parameter names for the current settings (call after changing them).
  void configure();
  // The level of a magnitude for band i (0..1; silence 0).
  double level(engine::Vector2 magnitude, int band) const;
  // One frame: the analyser's bands (none: all levels 0) into the values and the material.
  void update(const engine::AudioEffectSpectrumAnalyzer* analyzer, engine::Material* material);

  // [lower, upper] of band i.
  double lower_edge(int band) const { return _edges[size_t(band)]; }
  double upper_edge(int band) const { return _edges[size_t(band) + 1]; }
  const std::vector<double>& values() const { return _values; }
  const std::string& parameter_name(int band) const { return _names[size_t(band)]; }

 private:
  std::vector<double> _edges;
  std::vector<double> _values;
  std::vector<std::string> _names;
};

}  // namespace app

// The page's spectrum bands over the bus analyser: a tone lifts the band that holds it most,
// silence reads 0, and each frame moves a band halfway to its level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "game/g_zivazid/zivazid_spectrum.h"

namespace app::testing {
namespace {

constexpr int kRate = 44100;

void feed_tone(engine::AudioEffectSpectrumAnalyzer& a, double hz, float amplitude, int frames) {
  std::vector<float> stereo(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const float v = amplitude * float(std::sin(2 * M_PI * hz * i / kRate));
    stereo[size_t(i) * 2] = stereo[size_t(i) * 2 + 1] = v;
  }
  a.process(stereo.data(), frames);
}

TEST(ZivazidSpectrumTest, BandsSpanTheRangeEvenlyInPitch) {
  ZivazidSpectrum s;
  s.configure();
  EXPECT_DOUBLE_EQ(s.lower_edge(0), 20.0);  // freq_min 0 is raised to 20 Hz
  EXPECT_NEAR(s.upper_edge(31), 20000.0, 1e-6);
  for (int i = 1; i < 32; ++i)
    EXPECT_NEAR(s.upper_edge(i) / s.lower_edge(i), s.upper_edge(0) / s.lower_edge(0), 1e-9);
  EXPECT_EQ(s.parameter_name(31), "hz31");
  EXPECT_DOUBLE_EQ(s.level({0, 0}, 3), 0.0);
  EXPECT_DOUBLE_EQ(s.level({1, 0}, 0), 1.0);  // 0 dB and above reads full
}

TEST(ZivazidSpectrumTest, AToneRaisesItsBandMostAndEachFrameMovesHalfway) {
  engine::AudioEffectSpectrumAnalyzer analyzer;
  analyzer.set_mix_rate(kRate);
  ZivazidSpectrum s;
  s.configure();
  engine::Material material;

  // Silence first: every band stays 0.
  feed_tone(analyzer, 440, 0, 4096);
  s.update(&analyzer, &material);
  for (double v : s.values()) EXPECT_DOUBLE_EQ(v, 0.0);
  EXPECT_DOUBLE_EQ(material.get_float("hz7", -1), 0.0);

  feed_tone(analyzer, 440, 0.5f, 4096);
  int band = -1;
  for (int i = 0; i < 32; ++i)
    if (s.lower_edge(i) <= 440 && 440 < s.upper_edge(i)) band = i;
  ASSERT_GE(band, 0);
  s.update(&analyzer, &material);
  const std::vector<double> first = s.values();
  const auto top = std::max_element(first.begin(), first.end()) - first.begin();
  EXPECT_EQ(top, band);
  EXPECT_GT(first[size_t(band)], 0.2);
  EXPECT_DOUBLE_EQ(material.get_float("hz" + std::to_string(band)), first[size_t(band)]);

  // The same sound again: halfway from the last value to the same level.
  s.update(&analyzer, &material);
  EXPECT_NEAR(s.values()[size_t(band)], first[size_t(band)] * 1.5, 1e-6);
  // Without an analyser everything falls halfway to 0.
  s.update(nullptr, &material);
  EXPECT_NEAR(s.values()[size_t(band)], first[size_t(band)] * 0.75, 1e-6);
  // Settled at silence, the material stops changing.
  for (int i = 0; i < 40; ++i) s.update(nullptr, &material);
  const uint64_t version = material.get_version();
  s.update(nullptr, &material);
  EXPECT_EQ(material.get_version(), version);
  EXPECT_DOUBLE_EQ(s.values()[size_t(band)], 0.0);
}

}  // namespace
}  // namespace app::testing

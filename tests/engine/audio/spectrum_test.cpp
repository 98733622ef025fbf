#include <gtest/gtest.h>

#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

class SpectrumTest : public ::testing::Test {
 protected:
  AudioServer server;
  int bus = server.get_bus_index("Zivazid");
  Ref<AudioEffectSpectrumAnalyzer> analyzer =
      std::dynamic_pointer_cast<AudioEffectSpectrumAnalyzer>(server.get_bus_effect(bus, 0));

  // Centre of the 20 Hz band (100 Hz to 3 kHz) with the most energy, per channel.
  std::pair<float, float> loudest_band() {
    float best_l = 0, best_r = 0, at_l = 0, at_r = 0;
    for (float f = 100; f < 3000; f += 20) {
      Vector2 m = analyzer->get_magnitude_for_frequency_range(f, f + 20);
      if (m.x > best_l) best_l = m.x, at_l = f + 10;
      if (m.y > best_r) best_r = m.y, at_r = f + 10;
    }
    return {at_l, at_r};
  }
};

TEST_F(SpectrumTest, FindsTheToneOnEachChannel) {
  ASSERT_NE(analyzer, nullptr);
  struct Case {
    double left_hz, right_hz;
  } cases[] = {{440, 440}, {660, 660}, {440, 660}, {1000, 250}};
  const float tolerance = analyzer->get_bin_width_hz() * 1.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left_hz << " / " << c.right_hz << " Hz");
    AudioVoice voice;
    voice.set_stream(test::make_tone(1.0, c.left_hz, 0.5f, c.right_hz));
    voice.set_bus(bus);
    voice.play();
    server.pump(0.3);
    auto [l, r] = loudest_band();
    EXPECT_NEAR(l, c.left_hz, tolerance);
    EXPECT_NEAR(r, c.right_hz, tolerance);
    // Calibrated: a sine of amplitude 0.5 reads about 0.5 over a band that holds it.
    Vector2 m =
        analyzer->get_magnitude_for_frequency_range(float(c.left_hz) - 50, float(c.left_hz) + 50);
    EXPECT_NEAR(m.x, 0.5f, 0.1f);
    // Far from the tone there is next to nothing.
    Vector2 far = analyzer->get_magnitude_for_frequency_range(5000, 8000);
    EXPECT_LT(far.x, 0.01f);
    EXPECT_LT(far.y, 0.01f);
  }
}

TEST_F(SpectrumTest, SilenceReadsZeroAndTheSoundPassesUnchanged) {
  server.pump(0.2);
  Vector2 m = analyzer->get_magnitude_for_frequency_range(20, 20000);
  EXPECT_EQ(m.x, 0.0f);
  EXPECT_EQ(m.y, 0.0f);
  // The analyser sees the bus before its volume, and the sound leaves it untouched.
  AudioVoice voice;
  voice.set_stream(test::make_dc(1.0, 0.25f));
  voice.set_bus(bus);
  voice.play();
  std::vector<float> out(2048);
  server.mix(out.data(), 1024);
  EXPECT_FLOAT_EQ(out[1000], 0.25f);
  // A reversed or nonsensical range is not a crash.
  EXPECT_GE(analyzer->get_magnitude_for_frequency_range(30000, -5).x, 0.0f);
  EXPECT_EQ(analyzer->get_magnitude_for_frequency_range(std::nanf(""), 100).x, 0.0f);
}

TEST_F(SpectrumTest, TransformsOnlyWhenReadAndNewSoundCameIn) {
  AudioVoice voice;
  voice.set_stream(test::make_tone(5.0, 440, 0.5f, 440));
  voice.set_bus(bus);
  voice.play();
  server.pump(1.0);  // nobody reads: nothing is analysed
  EXPECT_EQ(analyzer->get_transform_count(), 0);
  float at_440 = analyzer->get_magnitude_for_frequency_range(400, 480).x;
  EXPECT_NEAR(at_440, 0.5f, 0.1f);  // the first read sees the latest window
  for (int i = 0; i < 50; ++i) analyzer->get_magnitude_for_frequency_range(100, 200);
  EXPECT_EQ(analyzer->get_transform_count(), 1);
  // Less than a quarter window of new sound keeps the last result; more makes a new one.
  server.pump_frames(100);
  analyzer->get_magnitude_for_frequency_range(400, 480);
  EXPECT_EQ(analyzer->get_transform_count(), 1);
  server.pump(0.1);
  analyzer->get_magnitude_for_frequency_range(400, 480);
  EXPECT_EQ(analyzer->get_transform_count(), 2);
}

}  // namespace
}  // namespace engine

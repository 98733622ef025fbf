// The window driver, on SDL's dummy audio device (which pulls in real time).
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!server.open_device()) GTEST_SKIP() << "no audio device";
  }
  AudioServer server;
};

TEST_F(DeviceTest, ThePositionMovesSmoothlyAndNeverBack) {
  EXPECT_GT(server.get_output_latency(), 0.0);
  EXPECT_GT(server.get_mix_rate(), 0);
  AudioVoice voice;
  voice.set_stream(test::make_tone(5.0, 440));
  voice.play();
  const uint64_t start = SDL_GetPerformanceCounter();
  double last = 0;
  int distinct = 0;
  for (int i = 0; i < 200; ++i) {
    SDL_Delay(2);
    double p = voice.get_playback_position();
    ASSERT_GE(p, last) << "went back at sample " << i;
    distinct += p > last;
    last = p;
  }
  const double elapsed =
      double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
  // It moves between the device's pulls, not only at them, and follows the clock.
  EXPECT_GT(distinct, 100);
  EXPECT_NEAR(last, elapsed - server.get_output_latency(), 0.15);
  EXPECT_EQ(server.get_frames_mixed() > 0, true);
  // Pumping is for the headless driver only.
  int64_t before = server.get_frames_mixed();
  voice.set_paused(true);
  server.pump(10.0);
  EXPECT_LT(server.get_frames_mixed() - before, int64_t(server.get_mix_rate()));
}

TEST_F(DeviceTest, TheEndIsReportedToTheMainThreadOnce) {
  AudioVoice voice;
  voice.set_stream(test::make_tone(0.05, 440));
  voice.play();
  int seen = 0;
  for (int i = 0; i < 200 && seen == 0; ++i) {
    SDL_Delay(5);
    seen += voice.take_finished();
  }
  EXPECT_EQ(seen, 1);
  SDL_Delay(50);
  EXPECT_FALSE(voice.take_finished());
  server.close_device();
  EXPECT_FALSE(server.has_device());
}

}  // namespace
}  // namespace engine

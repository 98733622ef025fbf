// The mix runs on the audio thread in a window: it must never allocate. Counted through the
// global allocation functions of this test program (support/counted_allocations.h).
#include <gtest/gtest.h>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "support/counted_allocations.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

TEST(MixAllocationTest, MixingAndPositionsDoNotAllocate) {
  AudioServer server;
  std::vector<std::unique_ptr<AudioVoice>> voices;
  auto looped = test::make_tone(0.3, 441);
  looped->set_loop(true);
  const int buses[] = {0, 1, 2, 3};  // the last one runs the analyser
  for (int i = 0; i < 8; ++i) {
    auto v = std::make_unique<AudioVoice>();
    v->set_stream(i == 0 ? looped : test::make_tone(0.2 + 0.1 * i, 300 + 50 * i, 0.1f, 0, 22050));
    v->set_bus(buses[i % 4]);
    v->set_pitch_scale(0.75f + 0.25f * float(i % 3));
    v->play();
    voices.push_back(std::move(v));
  }
  std::vector<float> out(4096);
  server.mix(out.data(), 2048);  // warm up
  testsupport::count_allocations(true);
  double sum = 0;
  for (int i = 0; i < 200; ++i) {
    server.mix(out.data(), 512 + i % 7);
    voices[size_t(i % 8)]->set_volume_db(-float(i % 20));
    for (auto& v : voices) sum += v->get_playback_position() + v->take_finished();
  }
  server.pump(0.5);
  EXPECT_EQ(testsupport::count_allocations(false), 0);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace engine

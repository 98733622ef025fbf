// The mix runs on the audio thread in a window: it must never allocate. Counted through the
// global allocation functions of this test program.
// GCC cannot see that the replaced new and delete below pair malloc with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "tests/engine/audio/audio_test_util.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
  g_allocations = 0;
  g_counting = true;
  double sum = 0;
  for (int i = 0; i < 200; ++i) {
    server.mix(out.data(), 512 + i % 7);
    voices[size_t(i % 8)]->set_volume_db(-float(i % 20));
    for (auto& v : voices) sum += v->get_playback_position() + v->take_finished();
  }
  server.pump(0.5);
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace engine

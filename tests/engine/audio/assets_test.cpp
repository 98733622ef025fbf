// The generated sounds, measured through the mixer as the app plays them.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

const std::string kAudio = "res://resources/audio/";

// Each sound is recorded through the "Sfx" bus, so the limits apply to what comes out of the mixer
// and not to the file's own samples.
TEST(GeneratedAudioTest, EveryEffectIsAudibleShortAndUnclipped) {
  const char* names[] = {"click",     "card",      "crunch",    "fill",       "gunshot",
                         "pop",       "shatter",   "slide_up",  "slide_down", "whoosh",
                         "won",       "lost",      "tied",      "switch_on",  "switch_off",
                         "chime",     "mk_note_1", "mk_note_2", "mk_note_3",  "mk_note_4",
                         "mk_note_5", "mk_note_6", "mk_note_7", "mk_note_8",  "horse_c5",
                         "horse_d5",  "horse_e5",  "horse_g5",  "horse_a5",   "horse_c6"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto stream = AudioStream::load(kAudio + "sfx/" + name + ".wav");
    ASSERT_NE(stream, nullptr);
    // A new server for each sound keeps the previous one out of the recording.
    AudioServer server;
    AudioVoice voice;
    voice.set_stream(stream);
    voice.set_bus(server.get_bus_index("Sfx"));
    const std::string out = testing::TempDir() + "sfx_" + name + ".wav";
    // Recording starts before play(), so the first frames of the sound are in the file.
    ASSERT_TRUE(server.start_recording(out));
    voice.play();
    double played = 0;
    // The 3 second limit ends the loop for a sound that does not finish; the check for less than 2
    // seconds then fails instead of the test hanging.
    while (!voice.take_finished() && played < 3.0) {
      server.pump(1.0 / 60);
      played += 1.0 / 60;
    }
    ASSERT_TRUE(server.stop_recording());
    EXPECT_LT(played, 2.0) << "finished after " << played << " s";
    test::Recording rec = test::read_recording(out);
    ASSERT_TRUE(rec.ok);
    EXPECT_EQ(rec.rate, 44100);
    EXPECT_LT(double(rec.frames()) / rec.rate, 2.0);
    EXPECT_GT(rec.rms(), 0.01) << "silent";
    EXPECT_GT(rec.peak(), 0.2f);
    EXPECT_LT(rec.peak(), 0.99f) << "clips";
    std::remove(out.c_str());
  }
}

TEST(GeneratedAudioTest, MusicIsLongAndLoopsWithoutAClick) {
  auto music = AudioStream::load(kAudio + "bgm/bgm.ogg");
  ASSERT_NE(music, nullptr);
  EXPECT_GT(music->get_length(), 30.0);
  EXPECT_LT(music->get_length(), 120.0);
  music->set_loop(true);
  AudioServer server;
  AudioVoice voice;
  voice.set_stream(music);
  voice.set_bus(server.get_bus_index("Bgm"));
  // Half a second either side of the loop point.
  voice.play(music->get_length() - 0.5);
  // One second of stereo, two floats a frame. Playback starts half a second before the end, so the
  // seam falls at frame 22050.
  std::vector<float> out(44100 * 2);
  server.mix(out.data(), 44100);
  EXPECT_TRUE(voice.is_playing());
  // The position wraps with the loop: half a second to the end, then half a second from the
  // beginning.
  EXPECT_NEAR(voice.get_playback_position(), 0.5, 0.001);
  // The step from one frame to the next at the seam is no larger than the music's own steps.
  auto step = [&](size_t frame) {
    // The larger change of the two channels. It reads the frame before, so `frame` must be at
    // least 1.
    return std::max(std::abs(out[frame * 2] - out[frame * 2 - 2]),
                    std::abs(out[frame * 2 + 1] - out[frame * 2 - 1]));
  };
  float largest = 0;
  // The frames around the seam are left out, or a click there would raise the very limit it is
  // measured against.
  for (size_t f = 1; f < 44100; ++f)
    if (f < 22000 || f > 22100) largest = std::max(largest, step(f));
  float seam = 0;
  for (size_t f = 22045; f < 22055; ++f) seam = std::max(seam, step(f));
  // Silence would give 0 for both values and pass the next check, so some movement is required
  // first.
  EXPECT_GT(largest, 0.0f);
  EXPECT_LE(seam, largest);
  double rms = 0;
  for (float s : out) rms += double(s) * s;
  EXPECT_GT(std::sqrt(rms / double(out.size())), 0.02) << "the music is near silent";
}

}  // namespace
}  // namespace engine

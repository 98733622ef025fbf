/*
 * Runs the mixer without a sound device: time passes only when a test mixes frames or pumps
 * seconds, so levels and positions can be checked within tight limits. A voice is not handed to a
 * server; once played, it is heard in the next mix of the server that exists then. Constant levels
 * are used where a gain is measured, tones where pitch, timing or a seam matters. Volume changes
 * are ramped, so a test that needs the exact level first lets a block pass. Each fixture test has
 * its own server, so bus settings do not carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/audio_effect_spectrum_analyzer.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

constexpr float kNegInf = -std::numeric_limits<float>::infinity();

class MixerTest : public ::testing::Test {
 protected:
  AudioServer server;
  // Members are initialised in the order they are declared, so `server` must stay above this line.
  int sfx = server.get_bus_index("Sfx");

  // Mixes `frames` and returns the output (interleaved stereo).
  std::vector<float> mix(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    server.mix(out.data(), frames);
    return out;
  }
  // `from` counts samples, not frames: skipping one stereo frame takes 2.
  static float peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::abs(v[i]));
    return p;
  }
};

TEST_F(MixerTest, BusesAreFoundByIndexAndName) {
  ASSERT_EQ(server.get_bus_count(), 4);
  const char* names[] = {"Master", "Bgm", "Sfx", "Zivazid"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(server.get_bus_name(i), names[i]);
    EXPECT_EQ(server.get_bus_index(names[i]), i);
  }
  EXPECT_EQ(server.get_bus_index("Nope"), -1);
  // An index out of range gives an empty name, while an unknown name gives -1 above.
  EXPECT_EQ(server.get_bus_name(9), "");
  EXPECT_EQ(server.add_bus("Sfx"), 2) << "a taken name gives the existing bus";
  // The rhythm game's bus carries its analyser first.
  EXPECT_NE(std::dynamic_pointer_cast<AudioEffectSpectrumAnalyzer>(server.get_bus_effect(3, 0)),
            nullptr);
  LogCapture log;
  // Setting a volume on a missing bus is logged and otherwise ignored.
  server.set_bus_volume_db(42, -3);
  EXPECT_TRUE(log.contains("Audio bus 42 does not exist"));
}

// Volumes on the player, its bus and the master multiply; the level is exact once settled.
TEST_F(MixerTest, VolumesScaleTheSignal) {
  // Decibels add up where factors multiply, the factor being 10^(dB/20): -6.0206 gives 0.5, twice
  // that gives 0.25, and +6.0206 gives 2. Minus infinity gives exactly 0.
  struct Case {
    const char* what;
    float voice_db, sfx_db, master_db;
    bool mute_sfx;
    float expected;  // times the source level
  } cases[] = {
      {"unity", 0, 0, 0, false, 1.0f},
      {"bus at -6 dB halves", 0, -6.0206f, 0, false, 0.5f},
      {"master at -6 dB halves", 0, 0, -6.0206f, false, 0.5f},
      {"voice and bus add up", -6.0206f, -6.0206f, 0, false, 0.25f},
      {"minus infinity is silence", 0, kNegInf, 0, false, 0.0f},
      {"voice at minus infinity", kNegInf, 0, 0, false, 0.0f},
      {"mute", 0, 0, 0, true, 0.0f},
      {"gain above unity", 6.0206f, 0, 0, false, 2.0f},
  };
  // At 0.25 the loudest case, a gain of 2, reaches 0.5 and stays well inside full scale.
  auto dc = test::make_dc(2.0, 0.25f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioVoice voice;
    voice.set_stream(dc);
    voice.set_bus(sfx);
    voice.set_volume_db(c.voice_db);
    server.set_bus_volume_db(sfx, c.sfx_db);
    server.set_bus_volume_db(0, c.master_db);
    server.set_bus_mute(sfx, c.mute_sfx);
    voice.play();
    auto out = mix(4096);
    // Past the first block the ramps from the previous case have settled.
    for (size_t i = AudioServer::kBlockFrames * 2; i < out.size(); ++i)
      ASSERT_NEAR(out[i], 0.25f * c.expected, 0.25f * 0.01f) << "sample " << i;
    server.set_bus_mute(sfx, false);
  }
}

// The ordinary -6 dB of a settings slider halves a real signal within 1 %.
TEST_F(MixerTest, MinusSixDecibelsHalvesATone) {
  auto tone = test::make_tone(1.0, 440);
  AudioVoice voice;
  voice.set_stream(tone);
  voice.set_bus(sfx);
  voice.play();
  // 8192 frames hold about 80 periods of the tone, so the highest sample lies very close to its
  // true peak.
  float full = peak(mix(8192));
  server.set_bus_volume_db(sfx, -6.0f);
  mix(AudioServer::kBlockFrames);  // let the ramp pass
  float half = peak(mix(8192));
  // -6 dB is a factor of 0.501, not exactly a half, which the tolerance of 0.01 covers.
  EXPECT_NEAR(half / full, 0.5f, 0.01f);
}

TEST_F(MixerTest, VolumeChangesRampInsteadOfStepping) {
  AudioVoice voice;
  voice.set_stream(test::make_dc(1.0, 0.5f));
  voice.play();
  // The voice has to be sounding at full level first; otherwise there would be no step to smooth
  // out.
  mix(1024);
  voice.set_volume_db(kNegInf);
  auto out = mix(AudioServer::kBlockFrames);
  // No jump bigger than one step of the ramp, and silence at its end.
  for (size_t i = 2; i < out.size(); i += 2) EXPECT_LT(std::abs(out[i] - out[i - 2]), 0.01f);
  // The left sample of the last frame: the ramp must reach silence within a single block.
  EXPECT_NEAR(out[out.size() - 2], 0.0f, 1e-6f);
}

TEST_F(MixerTest, PitchTwoFinishesAOneSecondSoundInHalfTheTime) {
  AudioVoice voice;
  voice.set_stream(test::make_tone(1.0, 440));
  voice.set_pitch_scale(2.0f);
  voice.play();
  // At double pitch 0.499 s uses up 0.998 s of the sound, so it is still playing. The next 0.001 s
  // brings it to the full second.
  server.pump(0.499);
  EXPECT_TRUE(voice.is_playing());
  EXPECT_FALSE(voice.take_finished());
  server.pump(0.001);
  EXPECT_FALSE(voice.is_playing());
  EXPECT_TRUE(voice.take_finished());
  EXPECT_FALSE(voice.take_finished()) << "the end is reported once";
  server.pump(1.0);
  EXPECT_FALSE(voice.take_finished());
}

TEST_F(MixerTest, PitchResamplesTheTone) {
  // Halving the pitch of 880 Hz must give 440 Hz: count zero crossings of the output.
  AudioVoice voice;
  voice.set_stream(test::make_tone(2.0, 880));
  voice.set_pitch_scale(0.5f);
  voice.play();
  auto out = mix(44100);
  int crossings = 0;
  for (size_t i = 2; i < out.size(); i += 2)
    if ((out[i - 2] < 0) != (out[i] < 0)) ++crossings;
  // A sine crosses zero twice a period, so 880 crossings in this one second mean 440 Hz.
  EXPECT_NEAR(crossings / 2.0, 440.0, 2.0);
}

TEST_F(MixerTest, StreamsAtAnotherRateAreResampled) {
  // One second of a 22050 Hz stream lasts one second on the 44100 Hz mixer.
  AudioVoice voice;
  voice.set_stream(test::make_tone(1.0, 440, 0.5f, 0, 22050));
  voice.play();
  // Read at the mixer's rate, the 22050 frames would be gone after half a second. The two pumps
  // come to 1.0001 s, just past the proper end.
  server.pump(0.999);
  EXPECT_TRUE(voice.is_playing());
  server.pump(0.0011);
  EXPECT_TRUE(voice.take_finished());
}

TEST_F(MixerTest, PositionIsExactHeadless) {
  AudioVoice voice;
  voice.set_stream(test::make_tone(3.0, 440));
  voice.play();
  EXPECT_DOUBLE_EQ(voice.get_playback_position(), 0.0);
  // Each pump is 735 frames, and 60 of them make exactly one second of 44100.
  for (int i = 0; i < 60; ++i) server.pump(1.0 / 60);
  EXPECT_NEAR(voice.get_playback_position(), 1.0, 0.001);
  voice.seek(2.5);
  // A seek shows in the position at once, before anything more is mixed.
  EXPECT_NEAR(voice.get_playback_position(), 2.5, 1e-9);
  server.pump(0.25);
  EXPECT_NEAR(voice.get_playback_position(), 2.75, 0.001);
  voice.play(0.5);
  EXPECT_NEAR(voice.get_playback_position(), 0.5, 1e-9);
  voice.stop();
  EXPECT_EQ(voice.get_playback_position(), 0.0);
  EXPECT_FALSE(voice.take_finished()) << "stopping is not finishing";
}

// Pausing and holding both freeze the position; they differ in what is_playing() answers
// meanwhile. The third voice shows that the others are not affected.
TEST_F(MixerTest, PausedAndHeldVoicesKeepTheirPlace) {
  AudioVoice paused, held, free_running;
  for (auto* v : {&paused, &held, &free_running}) {
    v->set_stream(test::make_tone(3.0, 440));
    v->play();
  }
  server.pump(0.5);
  paused.set_paused(true);
  held.set_held(true);
  server.pump(0.5);
  EXPECT_NEAR(paused.get_playback_position(), 0.5, 0.001);
  EXPECT_NEAR(held.get_playback_position(), 0.5, 0.001);
  EXPECT_NEAR(free_running.get_playback_position(), 1.0, 0.001);
  EXPECT_FALSE(paused.is_playing());
  EXPECT_TRUE(held.is_playing()) << "a held voice is still playing";
  paused.set_paused(false);
  held.set_held(false);
  server.pump(0.5);
  // Playback goes on from where it stopped: 0.5 + 0.5 = 1.0, while the time spent paused is not
  // caught up.
  EXPECT_NEAR(paused.get_playback_position(), 1.0, 0.001);
  EXPECT_NEAR(held.get_playback_position(), 1.0, 0.001);
}

TEST_F(MixerTest, ManyVoicesSumAndEndIndependently) {
  std::vector<std::unique_ptr<AudioVoice>> voices;
  auto dc = test::make_dc(1.0, 0.01f);
  for (int i = 0; i < 40; ++i) {
    auto v = std::make_unique<AudioVoice>();
    // Twenty voices last half a second and twenty a full one. The long ones share one stream, so
    // each voice must keep its own position.
    v->set_stream(i % 2 ? dc : test::make_dc(0.5, 0.01f));
    v->play();
    voices.push_back(std::move(v));
  }
  auto out = mix(1024);
  // 40 voices at 0.01 add up to 0.4. Once the short ones have ended, the remaining 20 give 0.2.
  EXPECT_NEAR(out[100], 0.4f, 1e-4f);
  server.pump(0.6);
  int finished = 0;
  for (auto& v : voices) finished += v->take_finished();
  EXPECT_EQ(finished, 20);
  out = mix(1024);
  EXPECT_NEAR(out[100], 0.2f, 1e-4f);
  voices.clear();  // voices leave the mixer as they are destroyed
  EXPECT_EQ(peak(mix(1024)), 0.0f);
}

TEST_F(MixerTest, LoopingStreamsWrapAndNeverFinish) {
  auto tone = test::make_tone(1.0, 441);  // whole periods: seamless
  tone->set_loop(true);
  AudioVoice voice;
  voice.set_stream(tone);
  voice.play();
  server.pump(2.25);
  EXPECT_TRUE(voice.is_playing());
  EXPECT_FALSE(voice.take_finished());
  EXPECT_NEAR(voice.get_playback_position(), 0.25, 0.001);
  // The output across the loop point is the same sine with no jump.
  voice.play(0.99);
  // 882 frames are 0.02 s, so starting at 0.99 puts the loop point in the middle of the output.
  auto out = mix(882);
  // The limit is the steepest step of this sine, 0.5 * 2 pi * 441 / 44100 = 0.031, plus one
  // percent. A jump at the seam would go over it.
  for (size_t i = 2; i < out.size(); i += 2)
    ASSERT_LT(std::abs(out[i] - out[i - 2]), 0.5f * float(kTau * 441 / 44100) * 1.01f);
}

TEST_F(MixerTest, BadCallsAreHarmless) {
  LogCapture log;
  AudioVoice voice;
  voice.play();  // no stream
  EXPECT_FALSE(voice.is_playing());
  voice.seek(1.0);
  voice.set_pitch_scale(0.0f);
  voice.set_pitch_scale(std::nanf(""));
  voice.set_volume_db(std::nanf(""));
  // Zero and NaN are refused, and the values from before the bad calls stay in force.
  EXPECT_EQ(voice.get_pitch_scale(), 1.0f);
  EXPECT_EQ(voice.get_volume_db(), 0.0f);
  server.pump(-1);
  server.pump(std::nan(""));
  // Negative and NaN times mix nothing at all, so the frame count has not moved.
  EXPECT_EQ(server.get_frames_mixed(), 0);
  EXPECT_GE(log.errors().size(), 4u);
  // A voice on a bus that does not exist plays on the master bus.
  voice.set_stream(test::make_dc(1.0, 0.5f));
  voice.set_bus(17);
  voice.play();
  EXPECT_NEAR(mix(16)[0], 0.5f, 1e-6f);
}

TEST(AudioServerLifetime, VoicesOutliveTheServer) {
  AudioVoice voice;
  {
    // The server is destroyed at the end of this block while the voice lives on, so the voice must
    // not keep using it.
    AudioServer server;
    EXPECT_EQ(AudioServer::get_singleton(), &server);
    voice.set_stream(test::make_dc(1.0, 0.5f));
    voice.play();
    server.pump(0.1);
  }
  EXPECT_EQ(AudioServer::get_singleton(), nullptr);
  // Losing its server stops the voice and resets its position, without a call on the voice itself.
  EXPECT_FALSE(voice.is_playing());
  EXPECT_EQ(voice.get_playback_position(), 0.0);
  AudioServer again;
  // The voice keeps its stream and joins the new server when played. It begins again at 0, so the
  // position is 0.25 and not 0.35.
  voice.play();
  again.pump(0.25);
  EXPECT_NEAR(voice.get_playback_position(), 0.25, 0.001);
}

}  // namespace
}  // namespace engine

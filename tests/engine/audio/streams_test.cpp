/*
 * Checks loading and playback of WAV and Ogg Vorbis streams, on sound and damaged input. WAV cases
 * use files that pcm16_wav builds in memory, so decoded samples can be compared with known values.
 * Ogg cases need the music file below the binary directory and are judged by what an AudioVoice
 * plays through a local AudioServer.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_ogg_vorbis.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/audio/audio_voice.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_test_util.h"

namespace engine {
namespace {

const std::string kMusic = std::string(APP_BINARY_DIR) + "/data/resources/audio/bgm/bgm.ogg";

// A 16-bit PCM WAV file in memory.
std::vector<uint8_t> pcm16_wav(const std::vector<int16_t>& samples, int channels, int rate) {
  std::vector<uint8_t> b;
  // Writes the low byte first, as WAV needs on any host: 0x01020304 becomes 04 03 02 01.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  uint32_t data = uint32_t(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out the first 8 bytes of the 44-byte header. Four samples make 8 data
  // bytes, so it is 44 in a file of 52.
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  tag("data");
  u32(data);
  // The cast keeps the two's complement bits: -32768 is stored as 0x8000.
  for (int16_t s : samples) u16(uint16_t(s));
  return b;
}

std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened gives an empty vector rather than an error, so callers check the
  // size.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AudioStreamWAVTest, LoadsPcmAsFloatSamples) {
  struct Case {
    int channels;
    std::vector<int16_t> samples;
  } cases[] = {{1, {0, 16384, -32768, 32767}}, {2, {16384, -16384, 0, 8192}}};
  for (const auto& c : cases) {
    auto bytes = pcm16_wav(c.samples, c.channels, 22050);
    auto s = AudioStreamWAV::load_from_memory(bytes.data(), bytes.size());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->get_channels(), c.channels);
    EXPECT_EQ(s->get_mix_rate(), 22050);
    // A frame holds one sample per channel: four samples are four mono frames or two stereo ones.
    EXPECT_EQ(s->get_length_frames(), int64_t(c.samples.size()) / c.channels);
    ASSERT_EQ(s->get_data().size(), c.samples.size());
    // Full scale is 32768, so 16384 reads 0.5 and -32768 reads -1.0, while 32767 stays just below
    // 1.0.
    for (size_t i = 0; i < c.samples.size(); ++i)
      EXPECT_NEAR(s->get_data()[i], c.samples[i] / 32768.0f, 1e-4f);
  }
}

TEST(AudioStreamWAVTest, BadFilesAreRefusedWithAnError) {
  auto good = pcm16_wav({1, 2, 3, 4}, 1, 44100);
  // Twenty bytes end right after the fmt chunk's size, before any of its fields.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 20);
  std::vector<uint8_t> garbage(300, 0xab);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {{"truncated", truncated}, {"garbage", garbage}, {"empty", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    EXPECT_EQ(AudioStreamWAV::load_from_memory(c.bytes.data(), c.bytes.size(), "x.wav"), nullptr);
    EXPECT_TRUE(log.contains("Failed to load WAV x.wav"));
  }
  LogCapture log;
  EXPECT_EQ(AudioStream::load("/no/such/file.wav"), nullptr);
  EXPECT_EQ(AudioStream::load("/no/such/file.ogg"), nullptr);
  EXPECT_EQ(AudioStream::load("song.mp3"), nullptr);
  // One error for each refused load: two missing files and one unsupported extension.
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST(AudioStreamOggVorbisTest, DecodesAsItPlaysAndSeeks) {
  auto s = AudioStreamOggVorbis::load_from_file(kMusic);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->get_channels(), 2);
  EXPECT_EQ(s->get_mix_rate(), 44100);
  // The whole decoded song would be tens of megabytes; the stream keeps only the file.
  EXPECT_LT(read_file(kMusic).size() * 10, size_t(s->get_length_frames()) * 2 * sizeof(float));

  // The voice is never handed the server. Declared first, the server also outlives it.
  AudioServer server;
  AudioVoice voice;
  voice.set_stream(s);
  voice.play(10.0);
  std::vector<float> a(2048), b(2048);
  server.mix(a.data(), 1024);
  // Seeking back and playing again gives the same samples.
  voice.seek(10.0);
  server.mix(b.data(), 1024);
  // Exact equality, with no tolerance: a seek must land on the same sample and decode it
  // identically.
  EXPECT_EQ(a, b);
  // Two silent buffers would also compare equal, so the peak proves that music was heard.
  float p = 0;
  for (float x : a) p = std::max(p, std::abs(x));
  EXPECT_GT(p, 0.01f);
  // Playing to the end finishes exactly at the stream's length.
  voice.play(s->get_length() - 0.5);
  // Half a second is left: this pump stops 0.01 s short of the end and the next one passes it.
  server.pump(0.49);
  EXPECT_FALSE(voice.take_finished());
  server.pump(0.02);
  EXPECT_TRUE(voice.take_finished());
}

TEST(AudioStreamOggVorbisTest, DamagedFilesAreRefusedOrPlaySafely) {
  auto bytes = read_file(kMusic);
  // Also keeps the spoiled run below in bounds: from the middle of more than 10000 bytes, 4000
  // more still fit.
  ASSERT_GT(bytes.size(), 10000u);
  {
    LogCapture log;
    EXPECT_EQ(AudioStreamOggVorbis::load_from_memory(std::vector<uint8_t>(500, 7), "junk.ogg"),
              nullptr);
    EXPECT_TRUE(log.contains("Failed to load Ogg Vorbis junk.ogg"));
    EXPECT_EQ(AudioStreamOggVorbis::load_from_memory({}, "empty.ogg"), nullptr);
    EXPECT_EQ(AudioStreamOggVorbis::load_from_memory(
                  std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), "head.ogg"),
              nullptr);
  }
  // Cut short, or with a run of bytes spoiled in the middle: whatever loads plays to an end.
  std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + bytes.size() / 3);
  std::vector<uint8_t> spoiled = bytes;
  // XOR with a nonzero value changes every byte of the run, whatever it held.
  for (size_t i = spoiled.size() / 2; i < spoiled.size() / 2 + 4000; ++i) spoiled[i] ^= 0x5a;
  for (auto* data : {&cut, &spoiled}) {
    LogCapture log;
    auto s = AudioStreamOggVorbis::load_from_memory(*data, "damaged.ogg");
    // Refusing damaged data is as good as playing it; only a stream that loads has to reach an
    // end.
    if (!s) continue;
    AudioServer server;
    AudioVoice voice;
    voice.set_stream(s);
    voice.play(s->get_length() * 0.4);
    // The bound of 40 virtual seconds makes a voice that never ends fail the check below instead
    // of hanging the test.
    for (int i = 0; i < 40 && voice.is_playing(); ++i) server.pump(1.0);
    EXPECT_FALSE(voice.is_playing());
  }
}

}  // namespace
}  // namespace engine

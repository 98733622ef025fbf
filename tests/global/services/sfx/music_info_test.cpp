// Song descriptions: their beat arithmetic and every way a file can fail to load.
#include "global/services/music/music_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/io/resource_loader.h"
#include "support/silent_wav.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using testsupport::write_silent_wav;

class MusicInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MusicInfo::register_type();
    write_silent_wav(_dir.file("song.wav"), 61);
  }
  engine::Ref<MusicInfo> load(const std::string& json) {
    const std::string path = _dir.file("song.json");
    std::ofstream(path) << json;
    return engine::ResourceLoader::load_as<MusicInfo>("user://song.json");
  }
  testsupport::TempUserDir _dir;
};

TEST_F(MusicInfoTest, ASongOf120BpmAnd61SecondsHas122BeatsAnd31Bars) {
  auto info = load(R"({"type": "MusicInfo", "id": "demo", "stream": "user://song.wav",
      "cover": "res://cover.png", "title": "Demo", "artists": "A & B",
      "source": "line 1\nline 2", "bpm": 120, "bpb": 4})");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->id, "demo");
  EXPECT_EQ(info->source, "line 1\nline 2");
  EXPECT_NEAR(info->get_length(), 61.0, 1e-9);
  // 61 s x 120 / 60 = 122 beats, and one beat lasts 60 / 120 = 0.5 s.
  EXPECT_EQ(info->get_beat_count(), 122);
  EXPECT_DOUBLE_EQ(info->get_beat_interval(), 0.5);
  EXPECT_EQ(info->get_bar_count(), 31);  // 30.5, away from zero
}

TEST(MusicInfoRoundingTest, HalvesRoundAwayFromZero) {
  MusicInfo info;
  struct Case {
    int64_t bpm, bpb;
    double seconds;
    int64_t beats, bars;
  };
  // 90 bpm x 1 s = 1.5 beats -> 2; 100 bpm x 0.3 s = 0.5 -> 1; 7 beats / 2 = 3.5 -> 4.
  for (Case c : {Case{90, 4, 1.0, 2, 1}, Case{100, 1, 0.3, 1, 1}, Case{60, 2, 7.0, 7, 4},
                 Case{60, 3, 0.0, 0, 0}}) {
    info.bpm = c.bpm;
    info.bpb = c.bpb;
    // At 1000 samples a second, the sample count sets the length: 0.3 s is 300 samples, and 0.0 s
    // is an empty stream that has to give no beats and no bars.
    info.stream = engine::make_ref<engine::AudioStreamWAV>(
        std::vector<float>(size_t(c.seconds * 1000), 0.f), 1, 1000);
    EXPECT_EQ(info.get_beat_count(), c.beats) << c.bpm << " bpm, " << c.seconds << " s";
    // Bars are counted from the beats after rounding. In the first row 2 / 4 = 0.5 gives 1 bar,
    // whereas the unrounded 1.5 / 4 = 0.375 would give 0.
    EXPECT_EQ(info.get_bar_count(), c.bars) << c.bpm << " bpm, " << c.seconds << " s";
  }
  // Values set in code below 1 give zeros, never a division by zero.
  info.bpm = 0;
  info.bpb = 0;
  EXPECT_EQ(info.get_beat_interval(), 0.0);
  EXPECT_EQ(info.get_beat_count(), 0);
  EXPECT_EQ(info.get_bar_count(), 0);
}

TEST_F(MusicInfoTest, BadFieldsAreLoadErrors) {
  struct Case {
    const char* fields;  // inserted into an otherwise valid file
    const char* logged;
  };
  // Tempo and bar size must be whole numbers of at least 1: fractions, text and a value too large
  // for int64_t are refused, not rounded or converted. A missing bpb is an error too, with no
  // default in its place.
  const Case cases[] = {
      {R"("id": "x", "stream": "user://song.wav", "bpm": 0, "bpb": 4)", "bpm"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": -120, "bpb": 4)", "bpm"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": 0.5, "bpb": 4)", "bpm"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": 120.5, "bpb": 4)", "bpm"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": "120", "bpb": 4)", "bpm"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": 120, "bpb": 0)", "bpb"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": 120)", "bpb"},
      {R"("id": "x", "stream": "user://song.wav", "bpm": 1e300, "bpb": 4)", "bpm"},
      {R"("stream": "user://song.wav", "bpm": 120, "bpb": 4)", "id"},
      {R"("id": 7, "stream": "user://song.wav", "bpm": 120, "bpb": 4)", "id"},
      {R"("id": "x", "bpm": 120, "bpb": 4)", "stream"},
      {R"("id": "x", "stream": "user://missing.wav", "bpm": 120, "bpb": 4)", "missing.wav"},
      {R"("id": "x", "stream": "/etc/passwd", "bpm": 120, "bpb": 4)", "/etc/passwd"},
      {R"("id": "x", "stream": "user://song.wav", "cover": 3, "bpm": 120, "bpb": 4)", "cover"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so a message from an earlier row cannot satisfy this one.
    engine::LogCapture log;
    auto info = load(std::string(R"({"type": "MusicInfo", )") + c.fields + "}");
    EXPECT_EQ(info, nullptr) << c.fields;
    // The log has to name the bad field or path, which tells the author of a song file what to
    // correct.
    EXPECT_TRUE(log.contains(c.logged)) << c.fields;
  }
}

}  // namespace
}  // namespace app

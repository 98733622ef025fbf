#pragma once
// A song description in a fresh user folder (a silent stream of 10 s at 120 beats a minute),
// for the chart and song-skin tests.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/io/resource_loader.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "global/services/music/music_info.h"
#include "support/silent_wav.h"
#include "support/temp_user_dir.h"

namespace app::testing {

class ZivazidTest : public ::testing::Test {
 public:
  static constexpr const char* kMusic = "user://song.json";

 protected:
  void SetUp() override {
    ZivazidSongSkin::register_type();
    testsupport::write_silent_wav(_dir.file("song.wav"), 10);
    write("song.json", R"({"type": "MusicInfo", "id": "demo", "stream": "user://song.wav",
        "cover": "res://cover.svg", "title": "Demo Song", "artists": "Ann, Bo",
        "source": "Made for tests", "bpm": 120, "bpb": 4})");
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(_dir.file(rel)) << text;
  }

  testsupport::TempUserDir _dir;
};

}  // namespace app::testing

// Which songs can be played: three charts that read, each with a description whose audio opens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/g_zivazid/zivazid_song.h"
#include "tests/game/g_zivazid/zivazid_fixture.h"

namespace app::testing {
namespace {

using ZivazidPlayableTest = ZivazidTest;

// Each failing row differs from the passing one in a single respect, so a wrong result points to
// the rule that broke: the number of charts, a chart that can't be read, or a chart without music.
TEST_F(ZivazidPlayableTest, OnlySongsWithThreeReadableChartsArePlayable) {
  const std::string shipped = "res://game/g_zivazid/scripts/little_star_";
  // This chart parses, with an empty but valid notes object; what it lacks is a loadable song
  // description. The row using it therefore tests the music rule rather than the reading of the
  // chart.
  write("no_music.json", R"({"music_info": "user://none.json", "notes": {}})");
  struct Case {
    const char* what;
    std::vector<std::string> scripts;
    bool playable;
  };
  const Case cases[] = {
      {"shipped", {shipped + "easy.json", shipped + "medium.json", shipped + "hard.json"}, true},
      {"two charts", {shipped + "easy.json", shipped + "medium.json"}, false},
      {"a missing chart",
       {shipped + "easy.json", "user://gone.json", shipped + "hard.json"},
       false},
      {"a chart without music",
       {shipped + "easy.json", shipped + "medium.json", "user://no_music.json"},
       false},
  };
  for (const Case& c : cases) {
    auto song = std::make_shared<ZivazidSong>();
    song->scripts = c.scripts;
    EXPECT_EQ(song->is_playable(), c.playable) << c.what;
  }
}

}  // namespace
}  // namespace app::testing

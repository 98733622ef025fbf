// A picture of the chart editor with a shipped chart open, playing, and the cube lit by the notes
// due (ZIVAZID_SCREENSHOT_DIR names its folder, else the build folder's screenshots/).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/render/render_device.h"
#include "game/g_zivazid/editor/zivazid_editor.h"
#include "game/g_zivazid/zivazid_cell.h"
#include "game/g_zivazid/zivazid_cube.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "support/app_test.h"

namespace app::testing {
namespace {

class ZivazidEditorShotTest : public testsupport::AppTest {
 protected:
  bool draw_frames() const override { return true; }
};

TEST_F(ZivazidEditorShotTest, AChartOpenWhilePlaying) {
  ZivazidSongSkin::register_type();
  engine::AudioServer audio;
  auto* editor = root()->add_new_child<ZivazidEditor>();
  frames(1);
  ASSERT_TRUE(editor->open_file("res://game/g_zivazid/scripts/lantern_run_hard.json"));
  auto data = editor->get_data();
  data->set_countdown(false);
  data->set_playhead(20.0);
  data->set_playing(true);
  const auto lit = [editor] {
    int n = 0;
    for (int id = 1; id <= ZivazidCell::kCount; ++id)
      n += editor->get_cube()->get_cell(id)->is_pending();
    return n;
  };
  int frame = 0;
  for (; frame < 600 && (frame < 60 || lit() < 3); ++frame) {
    audio.pump(kFrame);
    frames(1);
  }
  EXPECT_GE(lit(), 3);
  // A selection shows in the lanes' tint.
  const auto& notes = data->get_notes();
  for (size_t i = 0; i < notes.size() && i < 200; i += 7) data->select_note(notes[i]);
  frames(1);

  engine::Image image = driver->device()->screenshot();
  ASSERT_FALSE(image.is_empty());
  const char* out = std::getenv("ZIVAZID_SCREENSHOT_DIR");
  const std::string dir_name = out ? out : "screenshots";
  std::filesystem::create_directories(dir_name);
  EXPECT_TRUE(image.save_png(dir_name + "/zivazid_editor.png"));
  data->set_playing(false);
}

}  // namespace
}  // namespace app::testing

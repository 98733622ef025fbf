// The chart editor's screen in the whole app headless, with keys and a scripted stand-in for the
// desktop's dialog program: opening a description or a chart, zoom, copy and paste, the arrow
// keys, recording, and saving (asked once, then direct with ".bak" and the "fill" sound).
#include "game/g_zivazid/editor/zivazid_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/io/file_access.h"
#include "engine/os/file_dialog.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/text_edit.h"
#include "game/g_zivazid/editor/zivazid_editor_widgets.h"
#include "game/g_zivazid/zivazid_song_skin.h"
#include "global/services/sfx/sfx_manager.h"
#include "support/app_test.h"
#include "support/silent_wav.h"

namespace app::testing {
namespace {

using engine::KeyModifiers;
using engine::Ref;
using Cell = ZivazidCell::Id;

constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kAlt{.alt = true};
// Shift is named before ctrl because designated initializers must follow the order in which the
// members are declared.
constexpr KeyModifiers kCtrlShift{.shift = true, .ctrl = true};

// Runs the editor as a child of the app's root with its files in a temporary folder. Tests drive
// it through key and mouse events or straight through its model, then compare the model, the
// widgets and the files on disk.
class ZivazidEditorScreenTest : public testsupport::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ZivazidSongSkin::register_type();
    // The list of dialog programs is set for the whole process, so it is kept here for TearDown()
    // to put back.
    _saved_programs = engine::file_dialog_programs();
    // 20 s at 120 beats a minute and 4 beats a bar makes 10 bars of 2 s. The positions and times
    // in the tests rest on these numbers.
    testsupport::write_silent_wav(dir.file("song.wav"), 20);
    write("song.json", R"({"type": "MusicInfo", "id": "demo", "stream": "user://song.wav",
        "title": "Demo", "artists": "Ann", "source": "Tests", "bpm": 120, "bpb": 4})");
    editor = root()->add_new_child<ZivazidEditor>();
    // Saving is accepted inside this folder only, so it is pointed at a subfolder of the temporary
    // one. Files next to it, such as song.wav, then count as outside.
    editor->data_folder = dir.file("data");
    engine::make_dir_recursive(editor->data_folder);
    frames(1);
  }
  void TearDown() override {
    engine::set_file_dialog_programs(_saved_programs);
    AppTest::TearDown();
  }
  void write(const std::string& rel, const std::string& text) {
    std::ofstream(dir.file(rel)) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The dialog program answers every dialog with `answer` and counts its runs.
  void answer_dialogs_with(const std::string& answer) {
    const std::string program = dir.file("zenity");
    // The script adds one line to dialog_runs per run and then prints the answer, as a dialog
    // prints the chosen path. The answer stands in single quotes in the shell text, so it must not
    // contain one itself.
    std::ofstream(program) << "#!/bin/sh\necho run >> '" << dir.file("dialog_runs") << "'\necho '"
                           << answer << "'\n";
    // The script has to be executable to be started as a program.
    chmod(program.c_str(), 0755);
    // The list is replaced and not extended, so no real desktop dialog can open during a test.
    engine::set_file_dialog_programs({program});
  }
  // One line per run; if no dialog has run yet the file is missing and the count is 0.
  int dialog_runs() {
    std::ifstream in(dir.file("dialog_runs"));
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  }
  // Frames until `done` or 5 s of wall time (the dialog runs on a thread).
  template <typename F>
  bool frames_until(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested before the first frame, so a state already reached costs no frame,
    // and it is always tested once more before the deadline can end the wait.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frames(1);
      // Headless frames take almost no time, so the pause gives the dialog's thread and its
      // program a chance to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Mouse events at `p` (window coordinates), a frame each.
  void button(int button, engine::Vector2 p, bool pressed, bool ctrl = false) {
    auto e = std::make_unique<engine::InputEventMouseButton>();
    e->button_index = button;
    // The mask tells which buttons are down after the event, so a release carries 0.
    e->button_mask = pressed ? engine::mouse_button_bit(button) : 0;
    e->position = p;
    e->pressed = pressed;
    e->modifiers.ctrl = ctrl;
    driver->input().push_event(std::move(e));
    frames(1);
  }
  void press(int b, engine::Vector2 p, bool ctrl = false) { button(b, p, true, ctrl); }
  void release(int b, engine::Vector2 p) { button(b, p, false); }
  void move(engine::Vector2 p) {
    auto e = std::make_unique<engine::InputEventMouseMotion>();
    // The left button is marked as held, which makes this a drag and not a mere hover.
    e->button_mask = engine::mouse_button_bit(engine::kMouseButtonLeft);
    e->position = p;
    driver->input().push_event(std::move(e));
    frames(1);
  }
  void mouse(int b, engine::Vector2 p) {
    press(b, p);
    release(b, p);
  }
  void key(const char* name, KeyModifiers mods = {}) {
    input().key_tap(name, mods);
    frames(1);
  }
  std::vector<std::pair<Cell, double>> notes() const {
    std::vector<std::pair<Cell, double>> out;
    for (const auto& n : editor->get_data()->get_notes()) out.emplace_back(n->cell, n->timestamp);
    return out;
  }
  std::vector<double> selected_times() const {
    std::vector<double> out;
    for (const auto& n : editor->get_data()->get_selected_notes()) out.push_back(n->timestamp);
    // The selection need not be in time order, so the times are sorted to let tests compare
    // against a plain ascending list.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Opens the test song and closes the settings pop-up a new chart opens with.
  bool open_song() {
    if (!editor->open_file("user://song.json")) return false;
    editor->get_settings()->hide();
    return true;
  }

  engine::AudioServer audio;
  // Owned by the tree, not by the fixture. A test that has the screen replaced must point this at
  // the new one.
  ZivazidEditor* editor = nullptr;
  std::vector<std::string> _saved_programs;
};

// Uses plain TEST, as both functions are called on the class and need no running app.
TEST(ZivazidEditorTextTest, TimeTextAndProposedNames) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Hours appear from 3600 s on: 3725.5 is 1 h, 2 min and 5.5 s. Fractions are cut and not
  // rounded, so 59.9999 stays at 59:999 and does not turn into a full minute.
  for (Case c : {Case{75.25, "01:15:250"},
                 {3725.5, "01:02:05:500"},
                 {0, "00:00:000"},
                 {59.9999, "00:59:999"},
                 {3600, "01:00:00:000"}}) {
    EXPECT_EQ(ZivazidEditor::time_text(c.seconds), c.text) << c.seconds;
  }
  // Both kinds of slash and each pair of dots are dropped, which leaves a, b and c_easy.json
  // joined into one name. The single dot before the extension stays.
  EXPECT_EQ(ZivazidEditor::safe_file_name("../a/b\\..c_easy.json"), "abc_easy.json");
}

TEST_F(ZivazidEditorScreenTest, OpensADescriptionOrAChartAndRefusesAnythingElse) {
  write("bad.json", "[1, 2]");
  engine::LogCapture log;
  const std::string bad = dir.file("bad.json");
  EXPECT_FALSE(editor->open_file(bad));
  EXPECT_TRUE(log.contains("Failed to load script from " + bad));
  // A refused file leaves the screen without a model, so another file can still be opened
  // afterwards.
  EXPECT_FALSE(editor->get_data());

  // A chart with off-grid times keeps them although snap is on.
  write("chart.json", R"({"music_info": "user://song.json", "difficulty": 2, "spb": 8,
      "notes": {"3": [1.1, 2.3], "12": [0.7]}})");
  ASSERT_TRUE(editor->open_file(dir.file("chart.json")));
  const auto data = editor->get_data();
  EXPECT_TRUE(data->is_snap());
  EXPECT_EQ(data->get_spb(), 8);
  // The step comes from the chart's own spb of 8: a bar of 2 s in 8 steps. None of the three times
  // in the chart is a multiple of 0.25, so a load that went through the snapping add would change
  // them all.
  EXPECT_DOUBLE_EQ(data->get_snap_interval(), 0.25);
  // Narrowed to float so that differences in the last digits of a double do not count in the exact
  // comparison.
  std::vector<float> times;
  for (const auto& [cell, t] : notes()) times.push_back(float(t));
  std::sort(times.begin(), times.end());
  EXPECT_EQ(times, (std::vector<float>{0.7f, 1.1f, 2.3f}));
  EXPECT_EQ(editor->get_file_path(), dir.file("chart.json"));
  EXPECT_FALSE(editor->open_file("user://song.json"));  // one song a run
}

TEST_F(ZivazidEditorScreenTest, ANewChartAsksForItsSnapStepsAndTheSpinBoxSetsTheGrid) {
  ASSERT_TRUE(editor->open_file("user://song.json"));
  frames(1);
  EXPECT_TRUE(editor->get_settings()->is_open());
  // The value goes from the spin box to the model at once, without a confirming step.
  editor->get_snap_steps()->set_value(8);
  EXPECT_EQ(editor->get_data()->get_spb(), 8);
  EXPECT_DOUBLE_EQ(editor->get_data()->get_snap_interval(), 0.25);
  editor->get_snap_steps()->set_value(0);  // the spin box's floor
  EXPECT_EQ(editor->get_data()->get_spb(), 1);
  editor->get_settings()->hide();
  // The pop-up was hidden just before, so finding it open shows that Escape brings it back.
  key("Escape");
  EXPECT_TRUE(editor->get_settings()->is_open());
}

TEST_F(ZivazidEditorScreenTest, ZoomOutStopsAt160AndZoomInHasNoLimit) {
  ASSERT_TRUE(open_song());
  EXPECT_FLOAT_EQ(editor->get_beat_width(), 60);
  int zooms = 0;
  editor->zoomed.connect([&] { ++zooms; });
  // One step is 10 px of bar width: 240 - 7 * 10 = 170. The eighth step reaches 160 and the ninth
  // is held there.
  for (int i = 0; i < 7; ++i) key("-", kCtrl);
  EXPECT_FLOAT_EQ(editor->get_bar_width(), 170);
  key("-", kCtrl);
  key("-", kCtrl);
  EXPECT_FLOAT_EQ(editor->get_bar_width(), 160);
  EXPECT_FLOAT_EQ(editor->get_beat_width(), 40);
  // The ninth step changed no width but still sent zoomed, so listeners must cope with a signal
  // that brings no new size.
  EXPECT_EQ(zooms, 9);
  // From 160 px, 100 steps of 10 px give 1160, with no upper bound in the way.
  for (int i = 0; i < 100; ++i) editor->zoom(ZivazidEditor::kZoomStep);
  EXPECT_FLOAT_EQ(editor->get_bar_width(), 1160);
}

TEST_F(ZivazidEditorScreenTest, CopyPasteMovesNotesToThePlayheadAndEmptyCopyPastesNothing) {
  ASSERT_TRUE(open_song());
  const auto data = editor->get_data();
  data->add_note(ZivazidCell::L_BL, 4.0, true);
  data->add_note(ZivazidCell::M_T, 4.5);
  // Adds to the selection, so both notes are copied.
  data->select_note(data->get_notes()[1]);
  key("C", kCtrl);
  data->set_playhead(10.0);
  // The earliest copied note lands on the playhead and the others keep their distance to it: 4.0
  // goes to 10.0, and 4.5 to 10.5.
  key("V", kCtrl);
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BL, 4.0},
                                                           {ZivazidCell::M_T, 4.5},
                                                           {ZivazidCell::L_BL, 10.0},
                                                           {ZivazidCell::M_T, 10.5}}));
  key("V", kCtrl);  // the same place again: refused
  EXPECT_EQ(notes().size(), 4u);
  // The refused paste still took a place in the history. The first undo takes back that empty edit
  // and the second the real paste. The two original notes went straight into the model, so undo
  // does not reach them.
  key("Z", kCtrl);
  key("Z", kCtrl);
  EXPECT_EQ(notes().size(), 2u);
  key("Y", kCtrl);
  EXPECT_EQ(notes().size(), 4u);

  data->deselect_all_notes();
  // Copying with nothing selected empties the clipboard. Had the earlier copy stayed, the paste at
  // 15.0 would give 6 notes.
  key("C", kCtrl);
  data->set_playhead(15.0);
  key("V", kCtrl);
  EXPECT_EQ(notes().size(), 4u);
}

TEST_F(ZivazidEditorScreenTest, ArrowsSelectAndAltShifts) {
  ASSERT_TRUE(open_song());
  const auto data = editor->get_data();
  for (double t : {1.0, 2.0, 3.0, 4.0, 5.0}) data->add_note(ZivazidCell::L_BL, t);
  key("Left");  // nothing selected: nothing
  EXPECT_TRUE(selected_times().empty());
  data->select_note(data->get_notes()[2]);
  // A plain arrow replaces the selection with the neighbour: 3.0 gives way to 4.0.
  key("Right");
  EXPECT_EQ(selected_times(), std::vector<double>{4.0});
  // Shift keeps what is selected and adds one neighbour. With Ctrl as well, the next press adds
  // all the notes on that side.
  key("Left", kShift);
  EXPECT_EQ(selected_times(), (std::vector<double>{3.0, 4.0}));
  key("Right", kCtrlShift);
  EXPECT_EQ(selected_times(), (std::vector<double>{3.0, 4.0, 5.0}));
  key("Right");  // no later note: nothing
  EXPECT_EQ(selected_times(), (std::vector<double>{3.0, 4.0, 5.0}));
  // Alt moves the selected notes and not the selection, by one grid step of 0.5 s. 3.0, 4.0 and
  // 5.0 become 2.5, 3.5 and 4.5.
  key("Left", kAlt);
  EXPECT_EQ(selected_times(), (std::vector<double>{2.5, 3.5, 4.5}));
  key("Delete");
  EXPECT_EQ(notes().size(), 2u);
  // The three notes were removed as one edit, so a single undo brings them all back.
  key("Z", kCtrl);
  EXPECT_EQ(notes().size(), 5u);
}

TEST_F(ZivazidEditorScreenTest, RecordingAddsSelectedNotesAtThePlayheadFromCellKeys) {
  ASSERT_TRUE(open_song());
  const auto data = editor->get_data();
  // The same key undoes with Ctrl and stands for a cell while recording. Without either it must do
  // nothing.
  key("Z");  // not recording: nothing
  EXPECT_TRUE(notes().empty());
  // Turns the countdown off, so that R below starts recording and playback in the same frame.
  key("T");
  EXPECT_FALSE(data->is_countdown());
  key("R");
  EXPECT_TRUE(data->is_recording());
  EXPECT_TRUE(data->is_playing());
  data->set_playhead(2.0);
  // Stopping playback also ends the recording, so the next line starts a new one from the playhead
  // at 2.0.
  data->set_playing(false);
  data->set_recording(true);  // counts down no more: playing from 2.0 at once
  input().key_press("Q");
  // The repeat may land on the same grid step and be refused as a duplicate, or on a later one if
  // playback has moved on. The number of notes is therefore not checked here but taken as a base
  // for the next step.
  input().key_press("Q", {}, true);  // a held key's repeat records too
  frames(1);
  ASSERT_FALSE(notes().empty());
  EXPECT_EQ(notes()[0].first, ZivazidCell::L_T);
  // Each recorded note becomes the sole selected one, however many there are by now.
  EXPECT_EQ(data->get_selected_notes().size(), 1u);
  const size_t before = notes().size();
  data->set_playhead(3.0);
  key("S");  // S alone records; with Ctrl it saves
  ASSERT_EQ(notes().size(), before + 1);
  EXPECT_EQ(notes().back().first, ZivazidCell::from_keycode('s'));
  EXPECT_EQ(data->get_selected_notes(),
            std::vector<ZivazidEditorData::Note>{data->get_notes().back()});
  // Space stops playback, and the recording ends with it.
  key("Space");
  EXPECT_FALSE(data->is_playing());
  EXPECT_FALSE(data->is_recording());
}

TEST_F(ZivazidEditorScreenTest, ANewChartAsksOnceThenSavesDirectlyWithBakAndFill) {
  ASSERT_TRUE(open_song());
  const auto data = editor->get_data();
  data->add_note(ZivazidCell::L_BR, 1.0);
  const std::string path = editor->data_folder + "/demo_easy.json";
  // Set before the key press, because Ctrl+S is what starts the dialog.
  answer_dialogs_with(path);
  key("S", kCtrl);
  ASSERT_TRUE(
      frames_until([&] { return editor->get_difficulty_buttons()[0]->is_visible_in_tree(); }));
  // Choosing a path is not enough to write the file: the save waits until a difficulty button is
  // pressed.
  EXPECT_FALSE(engine::file_exists(path));
  int fills = 0;
  // Streams are compared by address with the one registered as "fill", so other sounds do not
  // count.
  SfxManager::instance()->played.connect(
      [&](engine::AudioStream* s) { fills += s == SfxManager::instance()->get_sfx("fill").get(); });
  tap(editor->get_difficulty_buttons()[1]);
  ASSERT_TRUE(engine::file_exists(path));
  // The second button stands for difficulty 1, as the buttons are numbered from 0.
  EXPECT_EQ(editor->get_chart()->difficulty, 1);
  EXPECT_EQ(fills, 0);  // the first save plays nothing
  const std::string first = read(path);

  data->add_note(ZivazidCell::M_B, 2.0);
  key("S", kCtrl);
  frames(2);
  // Still one run from the first save: the second one reuses the path and the difficulty already
  // chosen.
  EXPECT_EQ(dialog_runs(), 1);
  EXPECT_EQ(read(path + ".bak"), first);
  EXPECT_NE(read(path), first);
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(ZivazidScript::load(path)->difficulty, 1);

  // A failed write keeps the file and plays nothing.
  engine::set_write_fault_for_tests([](const std::string&) { return true; });
  const std::string second = read(path);
  key("S", kCtrl);
  // The save has run inside key(), so the fault can be lifted right away and does not reach later
  // writes.
  engine::set_write_fault_for_tests({});
  EXPECT_EQ(read(path), second);
  EXPECT_EQ(fills, 1);
}

TEST_F(ZivazidEditorScreenTest, MouseSetsThePlayheadOnTheGridAndRightClicksAddOneNote) {
  ASSERT_TRUE(open_song());
  frames(2);
  const auto data = editor->get_data();
  const engine::Rect2 area = editor->get_workspace()->get_global_rect();
  const auto* lane = editor->get_lanes()[ZivazidCell::L_TR];
  // Taken from the lane's own rectangle, so the click hits this lane wherever the layout puts it.
  const float lane_y = lane->get_global_rect().position.y + 10;
  // One bar of 240 px is 2 s; the grid step (4 a bar) is 0.5 s = 60 px. x = 100 is 0.833 s.
  mouse(engine::kMouseButtonLeft, {area.position.x + 100, lane_y});
  // 0.833 s is 1.67 steps of 0.5 s and rounds to 2 steps, which is 1.0 s.
  EXPECT_DOUBLE_EQ(data->get_playhead(), 1.0);
  // While playing, a click moves the audio there too.
  key("T");
  // T has turned the countdown off, so Space starts playback at once and the ASSERT below can hold
  // in the same frame.
  key("Space");
  ASSERT_TRUE(data->is_playing());
  mouse(engine::kMouseButtonLeft, {area.position.x + 250, lane_y});
  // 250 px at 120 px a second is 2.08 s, snapped to 2.0. The position is read from the player
  // itself, and the tolerance allows for audio that moves on meanwhile.
  EXPECT_NEAR(editor->get_player()->get_playback_position(), 2.0, 0.05);
  key("Space");
  // Off the grid with snap off.
  key("P");
  // The same click as before now gives the exact time, 100 px at 120 px a second, because P has
  // switched snap off. The second P puts it back for the clicks below.
  mouse(engine::kMouseButtonLeft, {area.position.x + 100, lane_y});
  EXPECT_NEAR(data->get_playhead(), 100.0 / 120.0, 1e-6);
  key("P");

  // 95 px is 0.79 s and snaps to 1.0 s, which lies at 120 px. The note's widget starts 16 px
  // before that, at 104 px, so the second click at 95 px still hits the empty lane. It then asks
  // for a duplicate, which is refused, and does not remove the note.
  const engine::Vector2 spot(area.position.x + 95, lane_y);  // beside the note it makes
  mouse(engine::kMouseButtonRight, spot);
  mouse(engine::kMouseButtonRight, spot);
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_TR, 1.0}}));
  EXPECT_EQ(lane->notes.size(), 1u);
  EXPECT_TRUE(data->get_notes()[0]->selected);
  // A right click on the note removes it; undo brings it back on its lane.
  const engine::Rect2 note = lane->notes.begin()->second->get_global_rect();
  mouse(engine::kMouseButtonRight, note.get_center());
  EXPECT_TRUE(notes().empty());
  EXPECT_TRUE(lane->notes.empty());
  key("Z", kCtrl);
  EXPECT_EQ(lane->notes.size(), 1u);
}

TEST_F(ZivazidEditorScreenTest, DraggingSelectedNotesMovesThemTogetherAcrossLanesInOneEdit) {
  ASSERT_TRUE(open_song());
  frames(2);
  const auto data = editor->get_data();
  data->add_note(ZivazidCell::L_BL, 1.0);
  data->add_note(ZivazidCell::L_TL, 2.0);
  // A frame for the new widgets to be laid out before their rectangles are read.
  frames(1);
  // Takes the first widget on the lane, which suffices as each lane asked about holds one note.
  // Both centres are read before the drag begins.
  const auto centre = [&](Cell c) {
    return editor->get_lanes()[c]->notes.begin()->second->get_global_rect().get_center();
  };
  const engine::Vector2 a = centre(ZivazidCell::L_BL), b = centre(ZivazidCell::L_TL);
  mouse(engine::kMouseButtonLeft, b);  // selects the note; Ctrl adds the other
  // Pressed without a release: the same press that adds this note to the selection also begins the
  // drag.
  press(engine::kMouseButtonLeft, a, true);
  // One lane down (36 px) and one beat (60 px = 0.5 s) later.
  for (float step : {0.5f, 1.0f}) move(a + engine::Vector2(60, 36) * step);
  release(engine::kMouseButtonLeft, a + engine::Vector2(60, 36));
  // The offset of the dragged note applies to the whole selection: both move one lane down and 0.5
  // s later, so 1.0 becomes 1.5 and 2.0 becomes 2.5.
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BR, 1.5},
                                                           {ZivazidCell::L_TR, 2.5}}));
  EXPECT_EQ(editor->get_lanes()[ZivazidCell::L_BR]->notes.size(), 1u);
  EXPECT_TRUE(editor->get_lanes()[ZivazidCell::L_BL]->notes.empty());
  // A single undo restores both notes, so neither the intermediate motion nor the second note may
  // add an entry of its own to the history.
  key("Z", kCtrl);  // one edit
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BL, 1.0},
                                                           {ZivazidCell::L_TL, 2.0}}));
}

TEST_F(ZivazidEditorScreenTest, LanesShowEveryNoteOfAChartAtItsExactTimeAndFollowZoom) {
  write("chart.json", R"({"music_info": "user://song.json", "difficulty": 0, "spb": 4,
      "notes": {"3": [1.1], "12": [0.7, 2.3]}})");
  ASSERT_TRUE(editor->open_file(dir.file("chart.json")));
  frames(2);
  EXPECT_EQ(editor->get_bars().size(), 10u);  // 20 s at 120 bpm, 4 beats a bar
  // Bars are numbered from 0, so the number equals the index.
  EXPECT_EQ(editor->get_bars()[3]->get_bar_number(), 3);
  EXPECT_EQ(editor->get_bars()[3]->get_ticks()->get_child_count(), 4);
  // The expected x is the time in beats of 0.5 s times the beat width, less 16 px so the widget is
  // centred on its time. For 0.7 s at 60 px a beat that is 1.4 * 60 - 16 = 68.
  const auto check = [&](float beat_width) {
    for (Cell c : {ZivazidCell::L_TL, ZivazidCell::M_T}) {
      for (const auto& [id, widget] : editor->get_lanes()[c]->notes) {
        EXPECT_NEAR(widget->get_position().x,
                    float(widget->data->timestamp / 0.5) * beat_width - 16, 0.01);
      }
    }
  };
  // Makes sure there are widgets to look at, as the loop in check() would pass over an empty lane
  // without a word.
  EXPECT_EQ(editor->get_lanes()[ZivazidCell::M_T]->notes.size(), 2u);
  check(60);
  key("=", kCtrl);
  // One step in adds 10 px to the bar: 250 / 4 beats = 62.5 px a beat.
  check(62.5);
}

TEST_F(ZivazidEditorScreenTest, TheCreationPopUpWarnsThenSavesADescriptionNamingItsAudio) {
  const auto& c = editor->get_creation();
  editor->show_creation();
  frames(1);
  // Gives one entry per field in a fixed order, with a hidden warning as an empty string, so text
  // left over in a hidden label does not count.
  const auto shown = [&] {
    std::vector<std::string> out;
    for (auto* w : c.warnings) out.push_back(w->is_visible() ? w->get_text() : "");
    return out;
  };
  EXPECT_FALSE(editor->confirm_creation());
  // Each of the five fields is empty, and each gets its own "must not be empty" warning in one go,
  // not just the first.
  EXPECT_EQ(shown(),
            (std::vector<std::string>{"不能为空", "不能为空", "不能为空", "不能为空", "不能为空"}));
  // The slashes and dots matter for the proposed file name, not for the id: the id is checked
  // below to be saved just as typed.
  c.id->set_text("../new/song");
  c.title->set_text("New");
  c.artists->set_text("Ann");
  c.source->set_text("Line one\nLine two");
  c.stream->set_text(editor->data_folder + "/missing.ogg");
  EXPECT_FALSE(editor->confirm_creation());
  // The warnings of the filled fields are cleared, and the audio field changes to "file not
  // found".
  EXPECT_EQ(shown(), (std::vector<std::string>{"", "", "", "", "找不到文件"}));

  testsupport::write_silent_wav(editor->data_folder + "/new.ogg", 1);  // any file will do here
  c.stream->set_text(editor->data_folder + "/new.ogg");
  c.bpm->set_value(96);
  answer_dialogs_with(editor->data_folder + "/newsong.json");
  // True means that the input was accepted. The file appears later, once the dialog's thread has
  // delivered its answer, hence the wait below.
  ASSERT_TRUE(editor->confirm_creation());
  EXPECT_EQ(shown(), (std::vector<std::string>(5, "")));
  ASSERT_TRUE(
      frames_until([&] { return engine::file_exists(editor->data_folder + "/newsong.json"); }));
  const std::string text = read(editor->data_folder + "/newsong.json");
  EXPECT_NE(text.find("\"stream\": \"res://new.ogg\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"bpm\": 96"), std::string::npos) << text;
  EXPECT_NE(text.find("\"id\": \"../new/song\""), std::string::npos) << text;

  // Audio outside the data folder cannot be named by a res:// path.
  engine::LogCapture log;
  // This file exists, so it is its place outside the data folder that makes the save fail.
  c.stream->set_text(dir.file("song.wav"));
  EXPECT_FALSE(editor->save_music(editor->data_folder + "/other.json"));
  EXPECT_FALSE(log.errors().empty());
}

TEST_F(ZivazidEditorScreenTest, ReloadDropsTheOpenSongForAFreshScreen) {
  ASSERT_TRUE(open_song());
  editor->get_data()->add_note(ZivazidCell::L_BL, 1.0);
  // The folder and the parent are taken before reload(), because the old screen may not be used
  // once it has been replaced.
  const std::string folder = editor->data_folder;
  engine::Node* parent = editor->get_parent();
  editor->reload();
  // Frames for the swap to take place in the tree before it is searched.
  frames(2);
  ZivazidEditor* fresh = nullptr;
  for (int i = 0; i < parent->get_child_count(); ++i) {
    if (auto* e = dynamic_cast<ZivazidEditor*>(parent->get_child(i))) fresh = e;
  }
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->get_data());
  EXPECT_EQ(fresh->data_folder, folder);
  // A screen takes one song, so opening the same one again shows that this is a new screen. The
  // note added before the reload is gone with the old model.
  EXPECT_TRUE(fresh->open_file("user://song.json"));
  EXPECT_TRUE(fresh->get_data()->get_notes().empty());
  // The fixture's pointer would otherwise still refer to the replaced screen.
  editor = fresh;
}

TEST_F(ZivazidEditorScreenTest, SavingOutsideTheDataFolderIsRefused) {
  ASSERT_TRUE(open_song());
  engine::LogCapture log;
  EXPECT_FALSE(editor->save_as(dir.file("elsewhere.json"), 0));
  // This path begins with the data folder's own name but leads out of it through "..", so a
  // comparison of the leading text alone would let it through.
  EXPECT_FALSE(editor->save_as(editor->data_folder + "/../x.json", 0));
  EXPECT_FALSE(engine::file_exists(dir.file("elsewhere.json")));
  // A refused save leaves the screen without a chart, just as if none had been tried.
  EXPECT_FALSE(editor->get_chart());
  EXPECT_FALSE(log.errors().empty());
}

}  // namespace
}  // namespace app::testing

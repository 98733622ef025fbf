// The chart editor's model and edit history, with a fake player and a fake countdown: the grid,
// adding, moving, removing and shifting notes, the selection and neighbours, the three edit
// kinds, the history, the transport with its countdown and lighting, and saving with ".bak".
#include "game/g_zivazid/editor/zivazid_editor_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/file_access.h"
#include "game/g_zivazid/editor/zivazid_edit.h"
#include "game/g_zivazid/zivazid_fixture.h"

namespace app::testing {
namespace {

using engine::Ref;
using Cell = ZivazidCell::Id;
using Note = ZivazidEditorData::Note;

// Stands in for audio playback by recording what the model asks of it. The position stays wherever
// play(), seek() or a test puts it, since no time passes here by itself. Nothing here emits
// finished either, so a test emits that signal by hand to play the end of the audio.
struct FakePlayer : ZivazidEditorPlayer {
  void set_stream(const Ref<engine::AudioStream>& s) override { stream = s; }
  void play(double from) override {
    playing = true;
    position = from;
  }
  void pause() override { playing = false; }
  void seek(double to) override { position = to; }
  double get_position() const override { return position; }
  Ref<engine::AudioStream> stream;
  bool playing = false;
  double position = 0;
};

// A countdown whose clock moves only when a test calls advance(). One number holds the whole
// state: left is -1 while stopped and 0 or more while running, so there is no separate flag to
// keep in step.
struct FakeTimer : ZivazidEditorTimer {
  void start() override { left = 3; }
  void stop() override { left = -1; }
  bool is_running() const override { return left >= 0; }
  // A stopped timer reports 0 and not its internal -1, so a caller never sees negative time.
  double get_time_left() const override { return left < 0 ? 0 : left; }
  // Runs the countdown down by `dt`, timing out at 0.
  void advance(double dt) {
    if (left < 0) return;
    left -= dt;
    if (left <= 0) {
      // Marked as stopped before the signal goes out, so a handler that asks is_running() during
      // timeout already gets false, and a handler that calls start() is not overwritten
      // afterwards.
      left = -1;
      timeout.emit();
    }
  }
  double left = -1;
};

class ZivazidEditorDataTest : public ZivazidTest {
 protected:
  // The base set-up comes first, and MusicInfo is registered before the load that asks for that
  // type. The ASSERT ends the set-up on a failed load, so the model is not built from a null
  // description.
  void SetUp() override {
    ZivazidTest::SetUp();
    MusicInfo::register_type();
    auto info = engine::ResourceLoader::load_as<MusicInfo>(kMusic);
    ASSERT_TRUE(info);
    data = engine::make_ref<ZivazidEditorData>(info, player, timer);
  }
  // Flattens the model's notes to cell and time pairs in the order the model stores them, which is
  // the order of adding and not of time. Expected lists in the tests must follow that order.
  std::vector<std::pair<Cell, double>> notes() const {
    std::vector<std::pair<Cell, double>> out;
    for (const Note& n : data->get_notes()) out.emplace_back(n->cell, n->timestamp);
    return out;
  }
  // Only builds the edit; the model changes when a history or the test executes it. The two lists
  // run in parallel, so entry i of cells belongs to entry i of times.
  std::unique_ptr<ZivazidEdit> add(std::vector<Cell> cells, std::vector<double> times,
                                   bool select = false) {
    return std::make_unique<ZivazidEditAddNote>(data, std::move(cells), std::move(times), select);
  }

  FakePlayer player;
  FakeTimer timer;
  // Declared after the player and the timer it is built with. Members are destroyed in reverse
  // order, so the fixture lets go of the model while both are still alive.
  Ref<ZivazidEditorData> data;
};

TEST_F(ZivazidEditorDataTest, GridFollowsSnapStepsAndRoundsHalvesUp) {
  EXPECT_EQ(player.stream, data->music_info->stream);
  EXPECT_DOUBLE_EQ(data->overhead, 1.0);
  EXPECT_DOUBLE_EQ(data->get_snap_interval(), 0.5);  // 4 steps a bar of 2 s
  int updates = 0;
  // Connected after the first checks, so the count covers just the update_settings() call that
  // follows.
  data->settings_updated.connect([&] { ++updates; });
  data->update_settings(8);
  EXPECT_EQ(updates, 1);
  EXPECT_DOUBLE_EQ(data->get_snap_interval(), 0.25);
  struct Case {
    double in, out;
  };
  // With a step of 0.25 s, 1.13 is 4.52 steps and goes up to 5 (1.25), while 1.12 is 4.48 steps
  // and goes down to 4 (1.0). 0.125 is exactly half a step and goes up to 0.25; 0.1249 falls just
  // short and goes to 0.
  for (Case c : {Case{1.13, 1.25}, {1.12, 1.0}, {0.125, 0.25}, {0.1249, 0.0}, {9.9, 10.0}}) {
    EXPECT_DOUBLE_EQ(data->snap_time(c.in), c.out) << c.in;
  }
  // add_note() returns the time it stored, which may differ from the one passed in. Callers that
  // need to find the note again have to use the returned time.
  EXPECT_DOUBLE_EQ(data->add_note(ZivazidCell::L_BL, 1.13), 1.25);
  EXPECT_DOUBLE_EQ(data->add_note(ZivazidCell::L_BL, 1.12), 1.0);
  data->set_playhead(1.13);
  EXPECT_DOUBLE_EQ(data->get_playhead(), 1.25);
  data->set_snap(false);
  // With snap off the time is stored as given. It is no duplicate of the notes at 1.0 and 1.25 in
  // the same cell, because a place is the exact time together with the cell.
  EXPECT_DOUBLE_EQ(data->add_note(ZivazidCell::L_BL, 1.13), 1.13);
  // Zero is raised to 1, which keeps the step finite: the interval is the bar length divided by
  // this number, as in 2 s / 8 = 0.25 s.
  data->update_settings(0);  // the spin box's floor
  EXPECT_EQ(data->get_spb(), 1);
}

TEST_F(ZivazidEditorDataTest, AddRemoveMoveAndSelectionKeepMarksAndSignals) {
  std::vector<std::string> events;
  data->note_added.connect(
      [&](const Note& n) { events.push_back(engine::format("+%d", int(n->cell))); });
  data->note_removed.connect(
      [&](const Note& n) { events.push_back(engine::format("-%d", int(n->cell))); });
  data->note_selected.connect([&](const Note&) { events.push_back("s"); });
  data->note_deselected.connect([&](const Note&) { events.push_back("d"); });

  EXPECT_EQ(data->add_note(ZivazidCell::L_BL, 1.0, true), 1.0);
  // -1 is the refusal value. It cannot be mistaken for a stored time, as times start at 0. The
  // refused call also sends no signal and leaves the selection alone.
  EXPECT_EQ(data->add_note(ZivazidCell::L_BL, 1.0, true), -1);  // a duplicate changes nothing
  EXPECT_EQ(data->add_note(ZivazidCell::M_T, 1.0, true), 1.0);  // another cell at that time
  ASSERT_EQ(data->get_selected_notes().size(), 1u);
  // The notes are held by reference and not by index, because removing one shifts the places of
  // those behind it.
  const Note first = data->get_notes()[0], second = data->get_notes()[1];
  EXPECT_FALSE(first->selected);
  EXPECT_TRUE(second->selected);
  // The result tells whether the selection changed, so selecting a selected note gives false and
  // sends nothing. Selecting first afterwards adds it beside second, whereas add_note() with
  // select replaces the selection.
  EXPECT_FALSE(data->select_note(second));
  EXPECT_TRUE(data->select_note(first));
  EXPECT_FALSE(data->deselect_note(engine::make_ref<ZivazidNoteData>()));

  // A move keeps the note's id and place and is not refused onto another note.
  const int64_t id = first->id;
  // 1.1 is 2.2 steps of 0.5 s and snaps to 1.0, which is just where second lies in the same cell.
  // Both notes now share one place, something add_note() would refuse.
  EXPECT_EQ(data->move_note(first, ZivazidCell::M_T, 1.1), 1.0);
  EXPECT_EQ(data->get_notes()[0]->id, id);
  EXPECT_EQ(data->move_note(engine::make_ref<ZivazidNoteData>(), ZivazidCell::M_T, 1), -1);

  data->remove_note(first);  // deselected, then removed
  data->remove_note(first);  // no longer there: nothing
  EXPECT_FALSE(first->selected);
  EXPECT_EQ(data->get_selected_notes(), std::vector<Note>{second});
  // Traced: the first add gives +1 and s. The second gives +12, then d for the old selection and s
  // for the new. Selecting first gives s. The move shows as a removal from cell 1 and an addition
  // in cell 12, with no change of selection. The removal gives d before -12, so listeners hear of
  // the deselection while the note is still known. The refused calls leave no trace.
  EXPECT_EQ(events,
            (std::vector<std::string>{"+1", "s", "+12", "d", "s", "s", "-1", "+12", "d", "-12"}));
}

TEST_F(ZivazidEditorDataTest, ShiftsStayOnTheGridInsideTheAudioAndOnlyWhileSnapping) {
  data->update_settings(8);
  // Snap is off while adding so that 0.1 and 9.9 stay off the grid. The shifts below then have to
  // bring them onto it as well as move them.
  data->set_snap(false);
  data->add_note(ZivazidCell::L_BL, 0.1);
  data->add_note(ZivazidCell::L_BR, 9.9);
  const Note a = data->get_notes()[0], b = data->get_notes()[1];
  // Without snap there is no step to shift by, so the call leaves the note alone.
  data->shift_note_left(a);
  EXPECT_DOUBLE_EQ(a->timestamp, 0.1);
  data->set_snap(true);
  // The result is 0.0 and not 0.1 - 0.25 = -0.15: a shift lands on the grid and stops at the
  // start. The next shift left finds the note at 0 and keeps it there.
  data->shift_note_left(a);
  EXPECT_DOUBLE_EQ(a->timestamp, 0.0);
  data->shift_note_left(a);
  EXPECT_DOUBLE_EQ(a->timestamp, 0.0);
  data->shift_note_right(a);
  EXPECT_DOUBLE_EQ(a->timestamp, 0.25);
  // From 9.9 a full step would reach 10.15, past the end, so the note lands on 10.0 and the second
  // shift leaves it there.
  data->shift_note_right(b);
  EXPECT_DOUBLE_EQ(b->timestamp, 10.0);  // the audio's end
  data->shift_note_right(b);
  EXPECT_DOUBLE_EQ(b->timestamp, 10.0);
}

TEST_F(ZivazidEditorDataTest, NeighboursFollowTimeThenCell) {
  data->add_note(ZivazidCell::M_T, 1.0);
  data->add_note(ZivazidCell::L_BL, 2.0);
  data->add_note(ZivazidCell::L_BL, 1.0);
  // A reference to the model's own list. The lookups below do not change that list, so the indexes
  // hold through the test.
  const auto& n = data->get_notes();  // sorted: n[2] (1.0, 1), n[0] (1.0, 12), n[1] (2.0)
  const Note stranger = engine::make_ref<ZivazidNoteData>(ZivazidCell::L_BL, 1.5);
  EXPECT_EQ(data->get_next_note(n[2]), n[0]);
  EXPECT_EQ(data->get_prev_note(n[0]), n[2]);
  EXPECT_EQ(data->get_next_note(n[1]), nullptr);
  EXPECT_EQ(data->get_prev_note(n[2]), nullptr);
  EXPECT_EQ(data->get_next_note(stranger), nullptr);
  EXPECT_EQ(data->get_prev_note(stranger), nullptr);
  // The lists come out in time order with ties broken by cell, whatever the order of adding. The
  // note asked about is itself left out.
  EXPECT_EQ(data->get_next_notes(n[2]), (std::vector<Note>{n[0], n[1]}));
  EXPECT_EQ(data->get_prev_notes(n[1]), (std::vector<Note>{n[2], n[0]}));
  // The stranger's time of 1.5 plays no part. A note that is not in the model counts as standing
  // before the first one, so it gets the whole sorted list as next and nothing as previous.
  EXPECT_EQ(data->get_next_notes(stranger), (std::vector<Note>{n[2], n[0], n[1]}));
  EXPECT_TRUE(data->get_prev_notes(stranger).empty());
}

TEST_F(ZivazidEditorDataTest, DuplicateAddIsRefusedForGoodUndoLeavesTheNoteRedoAddsNothing) {
  ZivazidEditHistory history;
  data->add_note(ZivazidCell::L_BL, 1.0);
  const Note existing = data->get_notes()[0];
  // The first entry collides with the note already at 1.0 and is refused, while the second goes
  // in. The edit has to remember which entries it really added, or the undo would take away a note
  // that was there before it.
  history.execute(add({ZivazidCell::L_BL, ZivazidCell::L_BR}, {1.0, 1.0}));
  EXPECT_EQ(notes().size(), 2u);
  history.undo();
  EXPECT_EQ(data->get_notes(), std::vector<Note>{existing});
  data->remove_note(existing);  // the refused entry's place is free now
  // Redo repeats what the first run achieved, not what it was asked for: the refused entry stays
  // out although its place is now free.
  history.redo();
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BR, 1.0}}));
}

TEST_F(ZivazidEditorDataTest, UndoOfRemovalBringsNotesBackUnselectedWithNewIdsRedoRemoves) {
  ZivazidEditHistory history;
  history.execute(add({ZivazidCell::L_BL, ZivazidCell::R_T}, {1.0, 2.0}, true));
  ASSERT_EQ(data->get_selected_notes().size(), 1u);  // each added note becomes the only one
  const int64_t old_id = data->get_notes()[0]->id;
  // The edit is given places and not note references. That is what lets a later redo find notes
  // that an undo has created anew.
  history.execute(std::make_unique<ZivazidEditRemoveNote>(
      data, std::vector<Cell>{ZivazidCell::L_BL, ZivazidCell::R_T}, std::vector<double>{1.0, 2.0}));
  EXPECT_TRUE(notes().empty());
  EXPECT_TRUE(data->get_selected_notes().empty());
  // Undo makes new notes at the old places, so references and ids taken before the removal no
  // longer match. The selection is not restored, although the second note was selected when it was
  // removed.
  history.undo();
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BL, 1.0},
                                                           {ZivazidCell::R_T, 2.0}}));
  EXPECT_GT(data->get_notes()[0]->id, old_id);
  EXPECT_TRUE(data->get_selected_notes().empty());
  EXPECT_FALSE(data->get_notes()[1]->selected);
  history.redo();
  EXPECT_TRUE(notes().empty());
  history.undo();
  // The add now has to remove notes that are not the objects it once created. Finding them by cell
  // and time is what makes this chain of undos work.
  history.undo();  // the add
  EXPECT_TRUE(notes().empty());
  EXPECT_EQ(history.redo_size(), 2u);
  // A new edit drops both undone ones, so redo() has nothing left and returns false, and the undo
  // side holds just this edit.
  history.execute(add({ZivazidCell::M_B}, {3.0}));
  EXPECT_EQ(history.redo_size(), 0u);
  EXPECT_FALSE(history.redo());
  EXPECT_EQ(history.undo_size(), 1u);
}

TEST_F(ZivazidEditorDataTest, MoveEditFindsNotesByPlaceAndUndoComesBackSnapped) {
  ZivazidEditHistory history;
  data->set_snap(false);
  // 1.1 is put in with snap off, so the move starts from a place that the grid cannot give back.
  data->add_note(ZivazidCell::L_BL, 1.1);
  data->add_note(ZivazidCell::L_BR, 2.0);
  data->set_snap(true);
  // The old place is looked up exactly as given, 1.1, while the new time is snapped: 3.2 is 6.4
  // steps of 0.5 s and becomes 3.0.
  history.execute(std::make_unique<ZivazidEditMoveNote>(
      data, std::vector<Cell>{ZivazidCell::L_BL, ZivazidCell::L_BR}, std::vector<double>{1.1, 2.0},
      std::vector<Cell>{ZivazidCell::M_T, ZivazidCell::M_B}, std::vector<double>{3.2, 4.0}));
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::M_T, 3.0},
                                                           {ZivazidCell::M_B, 4.0}}));
  // Going back is also a move under snap, so 1.1 (2.2 steps) returns as 1.0. The edit must then
  // keep 1.0 as the note's place, because a redo that still looked for 1.1 would find nothing.
  history.undo();
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::L_BL, 1.0},
                                                           {ZivazidCell::L_BR, 2.0}}));
  history.redo();  // the snapped place is where the note is found again
  EXPECT_EQ(notes(), (std::vector<std::pair<Cell, double>>{{ZivazidCell::M_T, 3.0},
                                                           {ZivazidCell::M_B, 4.0}}));
}

TEST_F(ZivazidEditorDataTest, MismatchedListsLogAndChangeNothing) {
  data->add_note(ZivazidCell::L_BL, 1.0);
  const auto before = notes();
  struct Case {
    // A function and not a finished edit, because the message is logged while the edit is being
    // constructed. The loop can so open its log capture first.
    std::function<std::unique_ptr<ZivazidEdit>()> make;
    const char* message;
  };
  const std::vector<Cell> one{ZivazidCell::L_BL};
  const std::vector<double> two{1.0, 2.0};
  const Case cases[] = {
      {[&] { return add(one, two); }, "Note count must match timestamp count"},
      {[&] { return std::make_unique<ZivazidEditRemoveNote>(data, one, two); },
       "Note count must match timestamp count"},
      {[&] {
         return std::make_unique<ZivazidEditMoveNote>(data, one, std::vector<double>{1.0}, one,
                                                      two);
       },
       "All arrays must have the same size"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so the same message from the case before cannot satisfy this
    // one.
    engine::LogCapture log;
    auto edit = c.make();
    EXPECT_TRUE(log.contains(c.message)) << c.message;
    // An edit with lists of unequal length can still be run and undone, and both do nothing. It
    // does not apply the entries that would pair up.
    edit->execute();
    EXPECT_EQ(notes(), before);
    edit->undo();
    EXPECT_EQ(notes(), before);
  }
}

TEST_F(ZivazidEditorDataTest, CountdownStartsPlaybackASecondStartCancelsIt) {
  std::vector<bool> changes;
  data->playing_changed.connect([&](bool on) { changes.push_back(on); });
  std::vector<double> counts;
  data->counting_down.connect([&](double left) { counts.push_back(left); });
  data->set_playing(true);
  EXPECT_TRUE(timer.is_running());
  EXPECT_FALSE(data->is_playing());
  // During the countdown a second start means cancel. Listeners get one last count of 0.0 so that
  // a display can clear itself, and playing_changed stays silent because playback never began.
  data->set_playing(true);
  EXPECT_FALSE(timer.is_running());
  EXPECT_FALSE(data->is_playing());
  EXPECT_EQ(counts, std::vector<double>{0.0});
  EXPECT_TRUE(changes.empty());

  data->set_playhead(2.0);
  data->set_playing(true);
  // Takes the timer from 3 to 0, which emits timeout. The model answers by playing from the
  // playhead set above.
  timer.advance(3);
  EXPECT_TRUE(data->is_playing());
  EXPECT_TRUE(player.playing);
  EXPECT_DOUBLE_EQ(player.position, 2.0);
  data->set_playing(true);  // already playing: nothing
  // The fake player does not stop itself here, so playing turning false shows that the model
  // paused it in answer to finished.
  player.finished.emit();   // the end of the audio stops it
  EXPECT_FALSE(data->is_playing());
  EXPECT_FALSE(player.playing);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  data->set_countdown(false);
  data->set_playing(true);
  EXPECT_TRUE(data->is_playing());
  EXPECT_FALSE(timer.is_running());
}

TEST_F(ZivazidEditorDataTest, RecordingStartsPlaybackAfterTheCountdownAndEndsWithIt) {
  std::vector<bool> recording;
  data->recording_changed.connect([&](bool on) { recording.push_back(on); });
  data->set_recording(true);
  EXPECT_TRUE(timer.is_running());
  // Unlike a second set_playing(true), repeating set_recording(true) leaves the countdown running,
  // and no second signal is sent.
  data->set_recording(true);  // no real change
  timer.advance(3);
  EXPECT_TRUE(data->is_playing());
  EXPECT_TRUE(data->is_recording());
  data->set_recording(false);  // changes nothing else
  EXPECT_TRUE(data->is_playing());
  data->set_recording(true);
  // Stopping playback ends the recording too, while ending the recording just above left playback
  // running. The dependence goes one way.
  data->set_playing(false);
  EXPECT_FALSE(data->is_recording());
  EXPECT_EQ(recording, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ZivazidEditorDataTest, NotesLightTwoBeatsAheadDuringTheCountdownAndWhilePlaying) {
  data->set_snap(false);
  // Snap is off so these times stay as they are. 1.0 lies before the playhead and must not light
  // at all.
  for (double t : {1.0, 4.55, 4.95, 5.6, 6.5}) data->add_note(ZivazidCell::L_BL, t);
  std::vector<double> lit;
  data->note_played.connect([&](const Note& n) { lit.push_back(n->timestamp); });
  data->set_playhead(4.0);
  data->set_playing(true);
  for (int i = 0; i < 30; ++i) {  // 3 s of countdown in 0.1 s frames; the timer runs first
    // A note lights 1 s before it would sound. The one at 4.55 sounds 0.55 s after playback
    // starts, so it lights with 0.45 s left on the countdown. As the timer runs before process(),
    // playback has already begun when the last frame looks for notes, and 4.95 must still light
    // then.
    timer.advance(0.1);
    data->process(0.1);
  }
  ASSERT_TRUE(data->is_playing());
  // The two beats (1 s) after the playhead, up to the countdown's last slice (4.9, 5.0].
  EXPECT_EQ(lit, (std::vector<double>{4.55, 4.95}));
  lit.clear();
  // Two beats after 4.7 is 5.7, so 5.6 is reached and 6.5 is not. The notes lit during the
  // countdown do not light again.
  player.position = 4.7;
  data->process(0.1);
  EXPECT_DOUBLE_EQ(data->get_playhead(), 4.7);
  EXPECT_EQ(lit, (std::vector<double>{5.6}));
  lit.clear();
  data->set_recording(true);
  // Two beats on from here is 6.8, which would take in the note at 6.5 if recording did not hold
  // the lighting back. The playhead still follows the player.
  player.position = 5.8;
  data->process(0.1);
  EXPECT_TRUE(lit.empty());  // nothing lights while recording
  EXPECT_DOUBLE_EQ(data->get_playhead(), 5.8);
}

class ZivazidEditorSaveTest : public ZivazidEditorDataTest {
 protected:
  // The write fault outlives a single model, so it is cleared here even when a failed assertion
  // leaves a test early.
  void TearDown() override { engine::set_write_fault_for_tests({}); }
  // A file that cannot be opened reads as an empty string, so a missing file shows up in the
  // comparison and not as an error here.
  static std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(ZivazidEditorSaveTest, SavingOverAChartKeepsTheOldOneAsBak) {
  const std::string path = _dir.file("chart.json");
  data->update_settings(8);
  data->add_note(ZivazidCell::L_BR, 1.25);
  // The model accepts a note in no lane, but the saved chart leaves it out, which is why one note
  // is read back below and not two.
  data->add_note(ZivazidCell::UNDEFINED, 2.0);  // dropped outside the lanes: never saved
  auto first = data->save(path, 1);
  ASSERT_TRUE(first);
  const std::string old_text = read(path);
  // There was no earlier file to keep, so the first save makes no backup.
  EXPECT_FALSE(engine::file_exists(path + ".bak"));
  auto reread = ZivazidScript::load(path);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->difficulty, 1);
  EXPECT_EQ(reread->spb, 8);
  ASSERT_EQ(reread->notes.size(), 1u);
  EXPECT_EQ(reread->get_music_info_path(), kMusic);

  data->add_note(ZivazidCell::M_T, 3.0);
  ASSERT_TRUE(data->save(path, 1));
  // The backup is compared with the whole old text, so the former file must survive unchanged and
  // not be written out anew from the model.
  EXPECT_EQ(read(path + ".bak"), old_text);
  EXPECT_NE(read(path), old_text);
  EXPECT_FALSE(engine::file_exists(path + ".tmp"));
}

TEST_F(ZivazidEditorSaveTest, AFailedWriteKeepsTheExistingFile) {
  const std::string path = _dir.file("chart.json");
  write("chart.json", "old chart");
  data->add_note(ZivazidCell::L_BR, 1.0);
  // Returning true for whatever path is asked makes each write fail while the fault is set.
  engine::set_write_fault_for_tests([](const std::string&) { return true; });
  engine::LogCapture log;
  EXPECT_FALSE(data->save(path, 0));
  EXPECT_TRUE(log.contains("Failed to save script at " + path));
  EXPECT_EQ(read(path), "old chart");
  // No backup may appear either: the old chart is to stay under its own name until the new text
  // has been written.
  EXPECT_FALSE(engine::file_exists(path + ".bak"));
  EXPECT_FALSE(engine::file_exists(path + ".tmp"));
  // Cleared first, so the failure that follows comes from the missing folder alone.
  engine::set_write_fault_for_tests({});
  EXPECT_FALSE(data->save(_dir.file("no/such/folder/chart.json"), 0));
}

}  // namespace
}  // namespace app::testing

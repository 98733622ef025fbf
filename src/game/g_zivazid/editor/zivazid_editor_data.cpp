/*
 * Holds the live state of a chart being edited (notes, selection, playhead and mode switches) and
 * tells listeners about note, selection and mode changes through signals. Playback starts in
 * set_playing, either at once or after the countdown timer; both ways end in _begin_playback. From
 * then on process, called once a frame, takes the playhead from the player and announces notes
 * shortly before they are due. Edits go through add_note, move_note and remove_note, which snap
 * times to the grid while snap is on. save writes the notes out as a script.
 */
#include "game/g_zivazid/editor/zivazid_editor_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/io/file_access.h"

namespace app {

using engine::Ref;

// The initializer of overhead reads the member music_info, since the parameter has already been
// moved from. Members are initialized in declaration order, so music_info must stay declared
// before overhead.
ZivazidEditorData::ZivazidEditorData(Ref<MusicInfo> info, ZivazidEditorPlayer& player,
                                     ZivazidEditorTimer& timer)
    : music_info(std::move(info)),
      overhead(music_info ? 2 * music_info->get_beat_interval() : 0),
      _player(player),
      _timer(timer) {
  _player.set_stream(music_info ? music_info->stream : nullptr);
  _player.finished.connect(this, [this] { set_playing(false); });
  _timer.timeout.connect(this, [this] { _begin_playback(); });
  update_settings(kDefaultSpb);
}

void ZivazidEditorData::update_settings(int64_t spb) {
  _spb = std::max<int64_t>(1, spb);
  const double beat = music_info ? music_info->get_beat_interval() : 0;
  const double bpb = music_info ? double(music_info->bpb) : 0;
  // Seconds between grid lines: a beat of 0.5 s with 4 beats a bar and 16 steps gives 0.5 * 4 / 16
  // = 0.125. Without music it is 0, which snap_time takes as no grid.
  _snap_interval = beat * bpb / double(_spb);
  settings_updated.emit();
}

double ZivazidEditorData::snap_time(double t) const {
  if (!(_snap_interval > 0)) return t;
  // Rounds to the nearest step, halves going to the later one. With steps of 0.125, 0.3 becomes
  // floor(2.4 + 0.5) = 2 steps, or 0.25.
  return std::floor(t / _snap_interval + 0.5) * _snap_interval;
}

bool ZivazidEditorData::has_note(const Note& note) const {
  return note && std::find(_notes.begin(), _notes.end(), note) != _notes.end();
}

ZivazidEditorData::Note ZivazidEditorData::find_note(Cell cell, double timestamp) const {
  for (const Note& n : _notes) {
    // Exact comparison of doubles works for snapped notes, because two times rounded to the same
    // step of the same grid give the identical value.
    if (n->cell == cell && n->timestamp == timestamp) return n;
  }
  return nullptr;
}

// Only stores the position; the player reads it when playback begins. While playing, the next
// process call overwrites it with the player's own position.
void ZivazidEditorData::set_playhead(double t) {
  if (t == _playhead) return;
  _playhead = _snap ? snap_time(t) : t;
}

void ZivazidEditorData::set_playing(bool on) {
  if (on) {
    if (_timer.is_running()) {  // a second start during the countdown cancels it
      _timer.stop();
      _countdown_right = std::nan("");
      counting_down.emit(0.0);
      return;
    }
    if (_playing) return;
    if (_countdown) {
      _timer.start();
      return;
    }
    _begin_playback();
    return;
  }
  if (_countdown) _timer.stop();
  _countdown_right = std::nan("");
  if (!_playing) return;
  _player.pause();
  // Cleared before recording is switched off, so listeners of recording_changed already see
  // playback as stopped.
  _playing = false;
  set_recording(false);
  playing_changed.emit(false);
}

void ZivazidEditorData::_begin_playback() {
  if (_playing) return;
  _playing = true;
  _player.play(_playhead);
  playing_changed.emit(true);
}

void ZivazidEditorData::set_recording(bool on) {
  if (on == _recording) return;
  _recording = on;
  recording_changed.emit(on);
  // Recording needs running playback. The timer check matters because set_playing(true) during a
  // countdown would cancel that countdown instead of starting anything.
  if (on && !_playing && !_timer.is_running()) set_playing(true);
}

void ZivazidEditorData::set_countdown(bool on) {
  if (on == _countdown) return;
  _countdown = on;
  countdown_changed.emit(on);
}

void ZivazidEditorData::set_snap(bool on) {
  if (on == _snap) return;
  _snap = on;
  snap_changed.emit(on);
}

void ZivazidEditorData::set_follow(bool on) {
  if (on == _follow) return;
  _follow = on;
  follow_changed.emit(on);
}

void ZivazidEditorData::process(double delta) {
  double left = 0, right = 0;
  if (_playing) {
    // The first frame after the countdown also covers what its last frame had not reached.
    left = std::isnan(_countdown_right) ? _playhead : std::min(_playhead, _countdown_right);
    _countdown_right = std::nan("");
    _playhead = _player.get_position();
    // An empty range while recording, so no notes are announced.
    right = _recording ? left : _playhead;
  } else if (_timer.is_running()) {
    const double time_left = _timer.get_time_left();
    // The countdown acts as a virtual playhead running up to the real one: with the playhead at 10
    // and 0.2 s left it stands at 9.8. Notes close to the start are thus announced before the
    // sound begins.
    right = _playhead - time_left;
    left = right - delta;
    _countdown_right = right;
    counting_down.emit(time_left);
  }
  if (!(right > left)) return;
  const double from = left + overhead, to = right + overhead;
  for (const Note& n : _notes) {
    // Looks overhead seconds ahead. With an overhead of 1, a frame from 9.784 to 9.8 announces
    // notes after 10.784 up to and including 10.8. The range is open on the left, so a note on the
    // border of two adjoining frames is announced once.
    if (n->timestamp > from && n->timestamp <= to) note_played.emit(n);
  }
}

// Returns the saved script, or null on failure. The script's list refers to the same note objects
// as the editor, so later moves show in it too.
Ref<ZivazidScript> ZivazidEditorData::save(const std::string& path, int64_t difficulty) {
  auto script = engine::make_ref<ZivazidScript>();
  script->music_info = music_info;
  script->music_info_path = music_info ? music_info->get_path() : "";
  script->difficulty = difficulty;
  script->spb = _spb;
  script->notes = _notes;
  const std::string text = ZivazidScript::serialize(*script);

  const std::string temp = path + ".tmp";
  const std::string backup = path + ".bak";
  auto fail = [&] {
    engine::remove_path(temp);
    engine::log_error("Failed to save script at %s", path);
    return Ref<ZivazidScript>();
  };
  // The text goes to a temporary file first, so a failed write leaves the existing chart
  // untouched.
  if (path.empty() || engine::write_file_atomic(temp, text) != engine::Error::kOk) return fail();
  const bool had_file = engine::file_exists(path);
  if (had_file && engine::rename_path(path, backup) != engine::Error::kOk) return fail();
  if (engine::rename_path(temp, path) != engine::Error::kOk) {
    // Puts the old chart back when the new one could not take its place. After a successful save
    // the old chart stays as the .bak file.
    if (had_file) engine::rename_path(backup, path);
    return fail();
  }
  script->set_path(path);
  return script;
}

double ZivazidEditorData::add_note(Cell cell, double timestamp, bool select) {
  if (_snap) timestamp = snap_time(timestamp);
  // A cell holds one note per time. The test comes after snapping, so two different times that
  // round to the same step count as duplicates and the second gets -1.
  if (find_note(cell, timestamp)) return -1;
  auto note = engine::make_ref<ZivazidNoteData>(cell, timestamp);
  _notes.push_back(note);
  note_added.emit(note);
  if (select) {
    deselect_all_notes();
    select_note(note);
  }
  return timestamp;
}

void ZivazidEditorData::remove_note(const Note& note) {
  if (!note) return;
  // Deselecting first means listeners get note_deselected before note_removed.
  deselect_note(note);
  auto it = std::find(_notes.begin(), _notes.end(), note);
  if (it == _notes.end()) return;
  Note kept = note;  // the caller's reference may be the chart's own
  _notes.erase(it);
  note_removed.emit(kept);
}

double ZivazidEditorData::move_note(const Note& note, Cell cell, double timestamp) {
  if (!has_note(note)) return -1;
  // Sent while the note still has its old cell and time, so listeners can find it where it was.
  // The note keeps its place in the list and its selection.
  note_removed.emit(note);
  if (_snap) timestamp = snap_time(timestamp);
  note->cell = cell;
  note->timestamp = timestamp;
  note_added.emit(note);
  return timestamp;
}

void ZivazidEditorData::shift_note_left(const Note& note) {
  if (!_snap || !note) return;
  // move_note snaps the result, so an off-grid note lands on the grid: with steps of 0.125, 0.3
  // goes to 0.175 and then to 0.125.
  move_note(note, note->cell, std::max(0.0, note->timestamp - _snap_interval));
}

void ZivazidEditorData::shift_note_right(const Note& note) {
  if (!_snap || !note) return;
  const double length = music_info ? music_info->get_length() : 0;
  move_note(note, note->cell, std::min(length, note->timestamp + _snap_interval));
}

bool ZivazidEditorData::select_note(const Note& note) {
  if (!note || std::find(_selected.begin(), _selected.end(), note) != _selected.end()) return false;
  note->selected = true;
  _selected.push_back(note);
  note_selected.emit(note);
  return true;
}

bool ZivazidEditorData::deselect_note(const Note& note) {
  auto it = std::find(_selected.begin(), _selected.end(), note);
  if (!note || it == _selected.end()) return false;
  // The argument may be an element of the selection itself, which the erase below would overwrite
  // or destroy; this copy keeps the note for the signal.
  Note kept = note;
  kept->selected = false;
  _selected.erase(it);
  note_deselected.emit(kept);
  return true;
}

void ZivazidEditorData::deselect_all_notes() {
  // Works on a copy, since deselect_note erases from the selection during the loop.
  const std::vector<Note> selected = _selected;
  for (const Note& n : selected) deselect_note(n);
}

std::vector<ZivazidEditorData::Note> ZivazidEditorData::_sorted() const {
  std::vector<Note> sorted = _notes;
  // Stable, so notes that compare as equal keep the order they were added in and stepping through
  // them is repeatable.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Note& a, const Note& b) { return ZivazidNoteData::compare(a, b); });
  return sorted;
}

size_t ZivazidEditorData::_index_in(const std::vector<Note>& sorted, const Note& note) const {
  // Gives sorted.size() for a note that is not in the list; the four callers below rely on that.
  return size_t(std::find(sorted.begin(), sorted.end(), note) - sorted.begin());
}

ZivazidEditorData::Note ZivazidEditorData::get_next_note(const Note& note) const {
  const std::vector<Note> sorted = _sorted();
  const size_t i = _index_in(sorted, note);
  return i + 1 < sorted.size() ? sorted[i + 1] : nullptr;
}

ZivazidEditorData::Note ZivazidEditorData::get_prev_note(const Note& note) const {
  const std::vector<Note> sorted = _sorted();
  const size_t i = _index_in(sorted, note);
  return i < sorted.size() && i > 0 ? sorted[i - 1] : nullptr;
}

std::vector<ZivazidEditorData::Note> ZivazidEditorData::get_next_notes(const Note& note) const {
  std::vector<Note> sorted = _sorted();
  const size_t i = _index_in(sorted, note);
  // For a note outside the chart, everything counts as later, while get_prev_notes returns
  // nothing.
  if (i == sorted.size()) return sorted;
  return {sorted.begin() + std::ptrdiff_t(i) + 1, sorted.end()};
}

std::vector<ZivazidEditorData::Note> ZivazidEditorData::get_prev_notes(const Note& note) const {
  std::vector<Note> sorted = _sorted();
  const size_t i = _index_in(sorted, note);
  if (i == sorted.size()) return {};
  return {sorted.begin(), sorted.begin() + std::ptrdiff_t(i)};
}

}  // namespace app

#pragma once
// The chart editor's model: the chart being edited (its notes, the selection, the snap grid), the
// transport that plays the song with an optional countdown, recording, and the notes that come
// due so that the screen can light them on a cube. Pure: the audio player and the countdown are
// given as the small interfaces below (the screen wraps the engine's nodes; tests use fakes).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "game/g_zivazid/zivazid_cell.h"
#include "game/g_zivazid/zivazid_note_data.h"
#include "game/g_zivazid/zivazid_script.h"
#include "global/services/music/music_info.h"

namespace app {

// The song's audio as the editor drives it.
class ZivazidEditorPlayer {
 public:
  virtual ~ZivazidEditorPlayer() = default;
  virtual void set_stream(const engine::Ref<engine::AudioStream>& stream) = 0;
  virtual void play(double from) = 0;
  virtual void pause() = 0;
  virtual void seek(double to) = 0;
  // Seconds into the audio as heard: the output latency is already taken off here.
  virtual double get_position() const = 0;
  // Once each time the audio reaches its end.
  engine::Signal<> finished;
};

// The one-shot countdown before playback.
class ZivazidEditorTimer {
 public:
  virtual ~ZivazidEditorTimer() = default;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual bool is_running() const = 0;
  virtual double get_time_left() const = 0;
  engine::Signal<> timeout;
};

class ZivazidEditorData : public engine::RefCounted {
 public:
  using Cell = ZivazidCell::Id;
  using Note = engine::Ref<ZivazidNoteData>;

  static constexpr int64_t kDefaultSpb = 4;

  // The player gets the song's audio; `player` and `timer` must outlive the model.
  ZivazidEditorData(engine::Ref<MusicInfo> music_info, ZivazidEditorPlayer& player,
                    ZivazidEditorTimer& timer);

  const engine::Ref<MusicInfo> music_info;
  const double overhead;  // two beats

  int64_t get_spb() const { return _spb; }
  double get_snap_interval() const { return _snap_interval; }
  // Sets the snap steps per bar (at least 1) and the grid step with them.
  void update_settings(int64_t spb);
  // `t` on the nearest grid line (halves upward).
  double snap_time(double t) const;

  // The chart's notes in the order they were put in.
  const std::vector<Note>& get_notes() const { return _notes; }
  bool has_note(const Note& note) const;
  // The first note (in chart order) on `cell` at exactly `timestamp`; null for none.
  Note find_note(Cell cell, double timestamp) const;

  double get_playhead() const { return _playhead; }
  // Snapped when `snap` is on; the same value again does nothing.
  void set_playhead(double t);

  bool is_playing() const { return _playing; }
  void set_playing(bool on);
  bool is_recording() const { return _recording; }
  void set_recording(bool on);
  bool is_countdown() const { return _countdown; }
  void set_countdown(bool on);
  bool is_snap() const { return _snap; }
  void set_snap(bool on);
  bool is_follow() const { return _follow; }
  void set_follow(bool on);

  // The per-frame update.
  void process(double delta);

  // Writes the chart file at `path` (a temporary file first, the file there kept as
  // "<path>.bak", then the new one moved into place). Null, with "Failed to save script at %s"
  // logged and the file there untouched, when any step fails.
  engine::Ref<ZivazidScript> save(const std::string& path, int64_t difficulty);

  // The time used, or -1 when that cell already has a note at that time.
  double add_note(Cell cell, double timestamp, bool select = false);
  void remove_note(const Note& note);
  // The time used, or -1 when the note is not in the chart.
  double move_note(const Note& note, Cell cell, double timestamp);
  // One grid step earlier (not below 0) or later (not past the audio); only while `snap` is on.
  void shift_note_left(const Note& note);
  void shift_note_right(const Note& note);

  const std::vector<Note>& get_selected_notes() const { return _selected; }
  bool select_note(const Note& note);
  bool deselect_note(const Note& note);
  void deselect_all_notes();

  // Neighbours in `compare` order; null (or empty) at either end or for a note not in the chart,
  // except that `get_next_notes` of such a note gives every note.
  Note get_next_note(const Note& note) const;
  Note get_prev_note(const Note& note) const;
  std::vector<Note> get_next_notes(const Note& note) const;
  std::vector<Note> get_prev_notes(const Note& note) const;

  engine::Signal<> settings_updated;
  engine::Signal<double> counting_down;  // seconds left
  engine::Signal<bool> playing_changed;
  engine::Signal<bool> recording_changed;
  engine::Signal<bool> countdown_changed;
  engine::Signal<bool> snap_changed;
  engine::Signal<bool> follow_changed;
  engine::Signal<const Note&> note_added;
  engine::Signal<const Note&> note_removed;
  engine::Signal<const Note&> note_selected;
  engine::Signal<const Note&> note_deselected;
  engine::Signal<const Note&> note_played;

 private:
  void _begin_playback();
  std::vector<Note> _sorted() const;
  // Where `note` sits in `sorted`; sorted.size() when absent.
  size_t _index_in(const std::vector<Note>& sorted, const Note& note) const;

  ZivazidEditorPlayer& _player;
  ZivazidEditorTimer& _timer;
  int64_t _spb = kDefaultSpb;
  double _snap_interval = 0;
  std::vector<Note> _notes;
  std::vector<Note> _selected;
  double _playhead = 0;
  double _countdown_right = std::nan("");  // the countdown's last lit edge; NaN when none
  bool _playing = false;
  bool _recording = false;
  bool _countdown = true;
  bool _snap = true;
  bool _follow = true;
};

}  // namespace app

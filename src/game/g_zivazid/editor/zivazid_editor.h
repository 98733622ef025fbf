#pragma once
// The chart editor's screen, a desktop tool for developers: opens a song's description (to start
// a chart) or a chart, plays the song, records notes from the cell keys, edits them with undo and
// redo and saves the chart. Charts and descriptions are chosen with the desktop's file dialogs
// and live in the source tree's data folder, since the files they name are res:// paths.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "engine/os/file_dialog.h"
#include "engine/ui/control.h"
#include "game/g_zivazid/editor/zivazid_edit.h"
#include "game/g_zivazid/editor/zivazid_editor_data.h"

namespace engine {
class AudioStreamPlayer;
class HBoxContainer;
class LineEdit;
class PopupPanel;
class TextEdit;
class ScrollContainer;
class SpinBox;
class Button;
class InputEventKey;
class Label;
}  // namespace engine

namespace app {

class ZivazidBar;
class ZivazidCube;
class ZivazidNote;
class ZivazidNoteContainer;

class ZivazidEditor : public engine::Control {
 public:
  static constexpr double kCountdown = 3.0;
  static constexpr float kBarWidth = 240;
  static constexpr float kMinBarWidth = 160;
  static constexpr float kZoomStep = 10;
  static constexpr double kNoCopy = 1073741824.0;  // 2^30: above any copied time

  ZivazidEditor();
  ~ZivazidEditor() override;

  float edge_margin = 80;
  float scroll_speed = 25;
  // Where the dialogs open and saved files must lie (tests point it at a folder of their own).
  std::string data_folder = data_dir();

  // "mm:ss:mmm" below an hour, "hh:mm:ss:mmm" from one on.
  static std::string time_text(double seconds);
  // The folder the editor's dialogs open in and its files must lie in: the source tree's data,
  // or ZIVAZID_EDITOR_DATA_DIR when set.
  static std::string data_dir();
  // `name` without path separators or ".." parts, for a proposed file name.
  static std::string safe_file_name(const std::string& name);

  // Opens a song's description or a chart; false (logged) when it is neither, or when a file
  // is already open (one song a run of the screen).
  bool open_file(const std::string& path);
  // The open dialog, then open_file.
  void browse_open();
  bool is_dialog_open() const { return _dialog.is_open(); }

  // The music-creation pop-up: its fields, warnings and spin boxes.
  struct Creation {
    engine::PopupPanel* popup = nullptr;
    engine::LineEdit* id = nullptr;
    engine::LineEdit* title = nullptr;
    engine::LineEdit* artists = nullptr;
    engine::TextEdit* source = nullptr;
    engine::SpinBox* bpm = nullptr;
    engine::SpinBox* bpb = nullptr;
    engine::LineEdit* stream = nullptr;
    // Warnings of id, title, artists, source and the audio path, in that order.
    std::vector<engine::Label*> warnings;
  };
  const Creation& get_creation() const { return _creation; }
  void show_creation();
  // The creation pop-up's confirm: shows the warnings, else asks where to save the description.
  // False when a warning shows.
  bool confirm_creation();
  // Writes the description of the pop-up's song at `path` (inside the data folder); its audio
  // must lie there too, since the description names it by its res:// path.
  bool save_music(const std::string& path);
  // The res:// path of a file inside the data folder; "" (logged) for one outside.
  std::string to_res_path(const std::string& path) const;
  // Saves to the known chart file, or asks for one (and a difficulty) first.
  void save();
  // Saves as `path` with that difficulty; false (logged) when refused or the write fails.
  bool save_as(const std::string& path, int64_t difficulty);

  // Replaces this screen by a fresh one, dropping all unsaved work.
  void reload();
  engine::PopupPanel* get_information() const { return _information; }
  void zoom(float step);
  void copy_selection();
  void paste();
  void delete_selection();
  void record_cell(ZivazidCell::Id cell);
  void select_towards(bool later, bool shift, bool ctrl);
  // The keyboard shortcuts; true when the key was one.
  bool handle_key(const engine::InputEventKey& key);
  void execute(std::unique_ptr<ZivazidEdit> edit);
  ZivazidEditHistory& history() { return _history; }

  float get_bar_width() const { return _bar_width; }
  float get_beat_width() const { return _beat_width; }
  const engine::Ref<ZivazidEditorData>& get_data() const { return _data; }
  const engine::Ref<MusicInfo>& get_song() const { return _song; }
  const engine::Ref<ZivazidScript>& get_chart() const { return _chart; }
  const std::string& get_file_path() const { return _file_path; }
  engine::AudioStreamPlayer* get_player() const { return _player; }
  engine::Timer* get_countdown_timer() const { return _timer; }
  // The difficulty pop-up's buttons, "Easy" first; shown after the save dialog.
  const std::vector<engine::Button*>& get_difficulty_buttons() const { return _difficulty; }
  engine::Label* get_time_label() const { return _time_label; }
  engine::PopupPanel* get_settings() const { return _settings; }
  engine::SpinBox* get_snap_steps() const { return _snap_steps; }
  engine::Label* get_countdown_label() const { return _countdown_label; }

  ZivazidCube* get_cube() const { return _cube; }
  engine::ScrollContainer* get_workspace() const { return _workspace; }
  // The lane of each cell (slot 0 empty).
  const std::vector<ZivazidNoteContainer*>& get_lanes() const { return _lanes; }
  const std::vector<ZivazidBar*>& get_bars() const { return _bars; }
  engine::Control* get_playhead_marker() const { return _marker; }
  // The lane under a point in window coordinates (UNDEFINED for none), and the time under it.
  ZivazidCell::Id lane_at(engine::Vector2 point) const;
  double time_at(engine::Vector2 point) const;
  // The pointer on the workspace, in window coordinates.
  void pointer_pressed(int button, engine::Vector2 point, bool ctrl);
  void pointer_moved(engine::Vector2 point, bool left_held);
  void pointer_released(int button, engine::Vector2 point);

  engine::Signal<> zoomed;

  void _ready() override;
  void _input(engine::InputEvent& event) override;
  void _draw(engine::Canvas& canvas) override;
  void _process(double delta) override;
  void _unhandled_input(engine::InputEvent& event) override;

 private:
  struct Player;
  struct Countdown;
  void _start(engine::Ref<MusicInfo> song, int64_t spb,
              const std::vector<engine::Ref<ZivazidNoteData>>& notes);
  void _show_settings();
  void _layout_content();
  void _set_playhead_from(engine::Vector2 point);
  void _scroll_at_edges(engine::Vector2 point);
  void _on_note_left_clicked(ZivazidNote* note, bool ctrl);
  void _drag_notes(engine::Vector2 point);
  void _drop_notes();
  ZivazidNote* _note_at(engine::Vector2 point) const;
  void _ask_difficulty(const std::string& path);
  bool _inside_data(const std::string& path) const;

  engine::AudioStreamPlayer* _player = nullptr;
  engine::Timer* _timer = nullptr;
  std::unique_ptr<Player> _player_link;
  std::unique_ptr<Countdown> _timer_link;
  engine::Control* _loader = nullptr;
  engine::Control* _view = nullptr;
  engine::Label* _status = nullptr;
  engine::Label* _time_label = nullptr;
  engine::Label* _total_label = nullptr;
  engine::Label* _countdown_label = nullptr;
  engine::Label* _bpm_label = nullptr;
  engine::Label* _signature_label = nullptr;
  engine::Label* _snap_label = nullptr;
  std::vector<engine::Button*> _toggles;  // play, record, countdown, snap, follow
  engine::ScrollContainer* _workspace = nullptr;
  engine::Control* _content = nullptr;
  engine::HBoxContainer* _bar_box = nullptr;
  engine::Control* _marker = nullptr;
  std::vector<ZivazidBar*> _bars;
  std::vector<ZivazidNoteContainer*> _lanes;
  ZivazidCube* _cube = nullptr;
  ZivazidNote* _grabbed = nullptr;
  bool _dragging = false;
  engine::PopupPanel* _difficulty_panel = nullptr;
  engine::PopupPanel* _settings = nullptr;
  engine::PopupPanel* _information = nullptr;
  Creation _creation;
  engine::SpinBox* _snap_steps = nullptr;
  std::vector<engine::Button*> _difficulty;
  std::string _pending_path;
  engine::FileDialog _dialog;

  float _bar_width = kBarWidth;
  float _beat_width = 60;
  engine::Ref<MusicInfo> _song;
  engine::Ref<ZivazidScript> _chart;
  std::string _file_path;
  engine::Ref<ZivazidEditorData> _data;
  ZivazidEditHistory _history;
  std::vector<engine::Ref<ZivazidNoteData>> _copied;
  double _copy_start = kNoCopy;
};

}  // namespace app

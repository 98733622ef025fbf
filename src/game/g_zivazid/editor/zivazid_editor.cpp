#include "game/g_zivazid/editor/zivazid_editor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/io/file_access.h"
#include "engine/io/resource_loader.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

using engine::Ref;
using Cell = ZivazidCell::Id;

// The engine's player as the model sees it; its position is already the heard one.
struct ZivazidEditor::Player : ZivazidEditorPlayer {
  explicit Player(engine::AudioStreamPlayer* p) : player(p) {
    player->finished.connect([this] { finished.emit(); });
  }
  void set_stream(const Ref<engine::AudioStream>& stream) override { player->set_stream(stream); }
  void play(double from) override { player->play(from); }
  void pause() override { player->stop(); }
  void seek(double to) override { player->seek(to); }
  double get_position() const override { return player->get_playback_position(); }
  engine::AudioStreamPlayer* player;
};

struct ZivazidEditor::Countdown : ZivazidEditorTimer {
  explicit Countdown(engine::Timer* t) : timer(t) {
    timer->timeout.connect([this] { timeout.emit(); });
  }
  void start() override { timer->start(); }
  void stop() override { timer->stop(); }
  bool is_running() const override { return !timer->is_stopped(); }
  double get_time_left() const override { return timer->get_time_left(); }
  engine::Timer* timer;
};

ZivazidEditor::ZivazidEditor() : Control("ZivazidEditor") {
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _player = add_new_child<engine::AudioStreamPlayer>("Audio");
  _timer = add_new_child<engine::Timer>(kCountdown, true);
  _player_link = std::make_unique<Player>(_player);
  _timer_link = std::make_unique<Countdown>(_timer);

  auto* loader = add_new_child<engine::VBoxContainer>();
  _loader = loader;
  loader->set_position({40, 40});
  auto* open = loader->add_new_child<engine::Button>("Open", "Open");
  open->pressed.connect(this, [this] { browse_open(); });
  _status = loader->add_new_child<engine::Label>("Status");

  auto* view = add_new_child<engine::VBoxContainer>();
  _view = view;
  view->set_position({20, 20});
  view->set_visible(false);
  _time_label = view->add_new_child<engine::Label>("Time", time_text(0));
  _total_label = view->add_new_child<engine::Label>("Total", time_text(0));
  _countdown_label = view->add_new_child<engine::Label>("Countdown");
  _countdown_label->set_visible(false);

  auto* panel = add_new_child<engine::VBoxContainer>();
  _difficulty_panel = panel;
  panel->set_visible(false);
  panel->add_new_child<engine::Label>("Title", "Difficulty");
  const char* names[] = {"Easy", "Medium", "Hard"};
  for (int64_t i = 0; i < 3; ++i) {
    auto* b = panel->add_new_child<engine::Button>(names[i], names[i]);
    b->pressed.connect(this, [this, i] {
      _difficulty_panel->set_visible(false);
      const std::string path = std::exchange(_pending_path, "");
      if (!path.empty()) save_as(path, i);
    });
    _difficulty.push_back(b);
  }
}

ZivazidEditor::~ZivazidEditor() = default;

void ZivazidEditor::_ready() {
  set_process(false);
}

std::string ZivazidEditor::time_text(double seconds) {
  const double t = std::max(0.0, seconds);
  const auto whole = int64_t(t);
  const int ms = int((t - double(whole)) * 1000);
  const int64_t h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
  if (h == 0) return engine::format("%02d:%02d:%03d", int(m), int(s), ms);
  return engine::format("%02d:%02d:%02d:%03d", int(h), int(m), int(s), ms);
}

std::string ZivazidEditor::data_dir() {
  return std::string(APP_SOURCE_DIR) + "/data";
}

std::string ZivazidEditor::safe_file_name(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != '/' && c != '\\') out += c;
  }
  size_t at;
  while ((at = out.find("..")) != std::string::npos) out.erase(at, 2);
  return out;
}

bool ZivazidEditor::_inside_data(const std::string& path) const {
  const std::string root = data_folder + "/";
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path.find("/../") == std::string::npos;
}

bool ZivazidEditor::open_file(const std::string& path) {
  if (_data) return false;
  if (engine::ResourceLoader::peek_type(path) == MusicInfo::TYPE) {
    auto song = engine::ResourceLoader::load_as<MusicInfo>(path);
    if (song) {
      _chart = nullptr;
      _file_path.clear();
      _start(song, ZivazidScript::kDefaultSpb, {});
      return true;
    }
  }
  std::optional<std::string> text = engine::read_file(path);
  Ref<ZivazidScript> chart = text ? ZivazidScript::deserialize(*text, path) : nullptr;
  if (!chart || !chart->music_info) {
    engine::log_error("Failed to load script from %s", path);
    return false;
  }
  chart->set_path(path);
  _chart = chart;
  _file_path = path;
  _start(chart->music_info, chart->spb, chart->notes);
  return true;
}

void ZivazidEditor::_start(Ref<MusicInfo> song, int64_t spb,
                           const std::vector<Ref<ZivazidNoteData>>& notes) {
  _song = std::move(song);
  _data = engine::make_ref<ZivazidEditorData>(_song, *_player_link, *_timer_link);
  _data->update_settings(spb);
  _data->set_snap(false);  // every note keeps its exact time
  for (const auto& n : notes) _data->add_note(n->cell, n->timestamp);
  _data->set_snap(true);
  _data->counting_down.connect(this, [this](double left) {
    _countdown_label->set_visible(left > 0);
    if (left > 0) _countdown_label->set_text(engine::format("%d", int(std::ceil(left))));
  });
  _data->playing_changed.connect(this, [this](bool) { _countdown_label->set_visible(false); });
  _data->settings_updated.connect(this, [this] { _show_settings(); });
  _beat_width = _bar_width / float(_song->bpb);
  _show_settings();
  _loader->set_visible(false);
  _view->set_visible(true);
  _total_label->set_text(time_text(_song->get_length()));
  set_process(true);
}

void ZivazidEditor::_show_settings() {}

void ZivazidEditor::browse_open() {
  if (_data) return;
  engine::FileDialogOptions o;
  o.title = "Open Music";
  o.current_path = data_folder + "/resources/songs/";
  o.filters = {{"Supported Files", {"*.json"}},
               {"Music Info Files", {"*.json"}},
               {"Zivazid Script Files", {"*.json"}}};
  _dialog.show(o, [this](const engine::FileDialogResult& r) {
    if (r.selected() && !r.paths.empty()) open_file(r.paths[0]);
  });
}

bool ZivazidEditor::save_as(const std::string& path, int64_t difficulty) {
  if (!_data) return false;
  if (!_inside_data(path)) {
    engine::log_error("Refused to save script outside %s: %s", data_folder, path);
    return false;
  }
  Ref<ZivazidScript> written = _data->save(path, difficulty);
  if (!written) return false;
  _chart = written;
  _file_path = path;
  return true;
}

void ZivazidEditor::save() {
  if (!_data) return;
  if (_chart && !_file_path.empty()) {
    if (save_as(_file_path, _chart->difficulty)) {
      if (auto* sfx = SfxManager::instance()) sfx->play(SfxLibrary::FILL);
    }
    return;
  }
  engine::FileDialogOptions o;
  o.mode = engine::FileDialogMode::kSaveFile;
  o.title = "Save Script";
  o.current_path = data_folder + "/game/g_zivazid/scripts/" +
                   safe_file_name(engine::format("%s_easy.json", _song->id));
  o.filters = {{"Zivazid Script", {"*.json"}}};
  _dialog.show(o, [this](const engine::FileDialogResult& r) {
    if (r.selected() && !r.paths.empty()) _ask_difficulty(r.paths[0]);
  });
}

void ZivazidEditor::_ask_difficulty(const std::string& path) {
  _pending_path = path;
  const engine::Vector2 size = get_size();
  _difficulty_panel->set_position({size.x / 2 - 60, size.y / 2 - 60});
  _difficulty_panel->set_visible(true);
}

void ZivazidEditor::execute(std::unique_ptr<ZivazidEdit> edit) {
  _history.execute(std::move(edit));
}

void ZivazidEditor::zoom(float step) {
  if (!_song) return;
  _bar_width = std::max(kMinBarWidth, _bar_width + step);
  _beat_width = _bar_width / float(_song->bpb);
  zoomed.emit();
}

void ZivazidEditor::copy_selection() {
  if (!_data) return;
  _copied = _data->get_selected_notes();
  _copy_start = kNoCopy;
  for (const auto& n : _copied) _copy_start = std::min(_copy_start, n->timestamp);
}

void ZivazidEditor::paste() {
  if (!_data || _copied.empty()) return;
  std::vector<Cell> cells;
  std::vector<double> times;
  const double shift = _data->get_playhead() - _copy_start;
  for (const auto& n : _copied) {
    cells.push_back(n->cell);
    times.push_back(n->timestamp + shift);
  }
  execute(std::make_unique<ZivazidEditAddNote>(_data, cells, times));
}

void ZivazidEditor::delete_selection() {
  if (!_data || _data->get_selected_notes().empty()) return;
  std::vector<Cell> cells;
  std::vector<double> times;
  for (const auto& n : _data->get_selected_notes()) {
    cells.push_back(n->cell);
    times.push_back(n->timestamp);
  }
  execute(std::make_unique<ZivazidEditRemoveNote>(_data, cells, times));
}

void ZivazidEditor::record_cell(Cell cell) {
  if (!_data) return;
  if (_data->is_recording()) {
    execute(std::make_unique<ZivazidEditAddNote>(_data, std::vector<Cell>{cell},
                                                 std::vector<double>{_data->get_playhead()}, true));
  }
}

void ZivazidEditor::select_towards(bool later, bool shift, bool ctrl) {
  if (!_data || _data->get_selected_notes().empty()) return;
  std::vector<Ref<ZivazidNoteData>> sorted = _data->get_selected_notes();
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return ZivazidNoteData::compare(a, b); });
  const auto& from = later ? sorted.back() : sorted.front();
  if (ctrl && shift) {
    for (const auto& n : later ? _data->get_next_notes(from) : _data->get_prev_notes(from)) {
      _data->select_note(n);
    }
    return;
  }
  auto next = later ? _data->get_next_note(from) : _data->get_prev_note(from);
  if (!next) return;
  if (!shift) _data->deselect_all_notes();
  _data->select_note(next);
}

bool ZivazidEditor::handle_key(const engine::InputEventKey& key) {
  if (!_data || !key.pressed) return false;
  const auto& m = key.modifiers;
  if (key.is_key("Space")) {
    _data->set_playing(!_data->is_playing());
  } else if (key.is_key("R") && !m.ctrl) {
    _data->set_recording(!_data->is_recording());
  } else if (key.is_key("T") && !m.ctrl) {
    _data->set_countdown(!_data->is_countdown());
  } else if (key.is_key("P") && !m.ctrl) {
    _data->set_snap(!_data->is_snap());
  } else if (key.is_key("F") && !m.ctrl) {
    _data->set_follow(!_data->is_follow());
  } else if (key.is_key("S") && m.ctrl) {
    save();
  } else if (key.is_key("=") && m.ctrl) {
    zoom(kZoomStep);
  } else if (key.is_key("-") && m.ctrl) {
    zoom(-kZoomStep);
  } else if (key.is_key("Left") || key.is_key("Right")) {
    const bool later = key.is_key("Right");
    if (m.alt) {
      for (const auto& n : _data->get_selected_notes()) {
        later ? _data->shift_note_right(n) : _data->shift_note_left(n);
      }
    } else {
      select_towards(later, m.shift, m.ctrl);
    }
  } else if (key.is_key("C") && m.ctrl) {
    copy_selection();
  } else if (key.is_key("V") && m.ctrl) {
    paste();
  } else if (key.is_key("Delete")) {
    delete_selection();
  } else if (key.is_key("Z") && m.ctrl) {
    _history.undo();
  } else if (key.is_key("Y") && m.ctrl) {
    _history.redo();
  } else if (Cell cell = ZivazidCell::from_keycode(key.keycode); cell != ZivazidCell::UNDEFINED) {
    record_cell(cell);
  } else {
    return false;
  }
  return true;
}

void ZivazidEditor::_unhandled_input(engine::InputEvent& event) {
  if (event.get_type() != engine::InputEventType::kKey) return;
  if (handle_key(static_cast<engine::InputEventKey&>(event))) event.accept();
}

void ZivazidEditor::_process(double delta) {
  if (!_data) return;
  _data->process(delta);
  _time_label->set_text(time_text(_data->get_playhead()));
}

}  // namespace app

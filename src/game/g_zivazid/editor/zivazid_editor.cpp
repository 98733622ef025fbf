/*
 * Builds and runs the chart editor: a loader screen, then a view with toolbar, ruler, one lane per
 * cell and a preview cube. Opening a song or a chart calls _start, which creates the editor data
 * and ties its signals to the widgets; until then _data is null and most handlers return early.
 * Mouse and key input becomes either a direct change of the data's state or an edit run through
 * the history. _process then advances the data and moves the time label, the playhead and the
 * scroll after it. Saving takes files inside data_folder only.
 */
#include "game/g_zivazid/editor/zivazid_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_dispatcher.h"
#include "engine/input/input_event.h"
#include "engine/io/file_access.h"
#include "engine/io/resource_loader.h"
#include "engine/render/canvas.h"
#include "engine/scene2d/app_window.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/popup_panel.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/spin_box.h"
#include "engine/ui/text_edit.h"
#include "game/g_zivazid/editor/zivazid_editor_widgets.h"
#include "game/g_zivazid/zivazid_cube.h"
#include "global/gui/texture_group.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/skins/skin_manager.h"

namespace app {

using engine::Ref;
using Cell = ZivazidCell::Id;

namespace {

constexpr float kWorkspaceTop = 138;
constexpr float kRulerHeight = 28;
constexpr float kLaneHeight = 36;

// The playhead's line over the ruler and the lanes.
class PlayheadMarker : public engine::Control {
 public:
  PlayheadMarker() : Control("Playhead") { set_mouse_filter(kMouseFilterIgnore); }
  void _draw(engine::Canvas& canvas) override {
    canvas.draw_rect(engine::Rect2({0, 0}, get_size()), engine::Color(1, 0.3f, 0.3f));
  }
};

}  // namespace

// The engine's player as the model sees it; its position is already the heard one.
struct ZivazidEditor::Player : ZivazidEditorPlayer {
  // Passes the engine player's end on to the model. The player stays a child of the editor, so
  // this holds a plain pointer and does not own it.
  explicit Player(engine::AudioStreamPlayer* p) : player(p) {
    player->finished.connect([this] { finished.emit(); });
  }
  void set_stream(const Ref<engine::AudioStream>& stream) override { player->set_stream(stream); }
  void play(double from) override { player->play(from); }
  // A pause stops the engine's player outright; the model gives the place to go on from with the
  // next play.
  void pause() override { player->stop(); }
  void seek(double to) override { player->seek(to); }
  double get_position() const override { return player->get_playback_position(); }
  engine::AudioStreamPlayer* player;
};

// The scene's timer as the model's countdown, its timeout passed on in the same way as the
// player's end.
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

// Creates the whole interface at once: the loader, the hidden view and the popups. Nothing is open
// yet, so the handlers connected here must cope with a null _data.
ZivazidEditor::ZivazidEditor() : Control("ZivazidEditor") {
  set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _player = add_new_child<engine::AudioStreamPlayer>("Audio");
  _timer = add_new_child<engine::Timer>(kCountdown, true);
  // The adapters connect to the player and the timer in their constructors, so both nodes must
  // exist first.
  _player_link = std::make_unique<Player>(_player);
  _timer_link = std::make_unique<Countdown>(_timer);

  auto* loader = add_new_child<engine::VBoxContainer>();
  _loader = loader;
  loader->set_position({40, 40});
  auto* create = loader->add_new_child<engine::Button>("Create", ":ZE_CREATE");
  create->pressed.connect(this, [this] { show_creation(); });
  auto* open = loader->add_new_child<engine::Button>("Open", ":ZE_OPEN");
  open->pressed.connect(this, [this] { browse_open(); });
  _status = loader->add_new_child<engine::Label>("Status");

  auto* view = add_new_child<engine::Control>("View");
  _view = view;
  view->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  view->set_visible(false);
  auto* bar = view->add_new_child<engine::HBoxContainer>("Toolbar");
  bar->set_position({16, 12});
  const char* toggles[] = {":ZE_PLAY", ":ZE_RECORD", ":ZE_COUNTDOWN", ":ZE_SNAP", ":ZE_FOLLOW"};
  const char* toggle_names[] = {"Play", "Record", "Countdown", "Snap", "Follow"};
  // The index ties a button's name and label to the case below and to the _toggles slots that
  // _start updates. Moving or inserting a toggle means changing all of these together.
  for (int i = 0; i < 5; ++i) {
    auto* b = bar->add_new_child<engine::Button>(toggle_names[i], toggles[i]);
    b->set_toggle_mode(true);
    b->add_theme_font_size_override("font_size", 18);
    b->toggled.connect(this, [this, i](bool on) {
      if (!_data) return;
      switch (i) {
        case 0:
          _data->set_playing(on);
          break;
        case 1:
          _data->set_recording(on);
          break;
        case 2:
          _data->set_countdown(on);
          break;
        case 3:
          _data->set_snap(on);
          break;
        default:
          _data->set_follow(on);
          break;
      }
    });
    _toggles.push_back(b);
  }
  auto* info_button = bar->add_new_child<engine::Button>("Information", "?");
  info_button->add_theme_font_size_override("font_size", 18);
  info_button->pressed.connect(this, [this] { _information->popup_centered(); });
  auto* info = view->add_new_child<engine::HBoxContainer>("Info");
  info->set_position({16, 74});
  info->add_theme_constant_override("separation", 14);
  _bpm_label = info->add_new_child<engine::Label>("Bpm");
  _signature_label = info->add_new_child<engine::Label>("Signature");
  _snap_label = info->add_new_child<engine::Label>("SnapSteps");
  _time_label = info->add_new_child<engine::Label>("Time", time_text(0));
  _total_label = info->add_new_child<engine::Label>("Total", time_text(0));
  auto* save_button = info->add_new_child<engine::Button>("Save", ":ZE_SAVE");
  save_button->add_theme_font_size_override("font_size", 18);
  auto* reload_button = info->add_new_child<engine::Button>("Reload", ":ZE_RELOAD");
  reload_button->add_theme_font_size_override("font_size", 18);
  reload_button->pressed.connect(this, [this] { reload(); });
  save_button->pressed.connect(this, [this] { save(); });

  _workspace = view->add_new_child<engine::ScrollContainer>("Workspace");
  _workspace->set_anchor_and_offset(engine::kSideLeft, 0, 0);
  _workspace->set_anchor_and_offset(engine::kSideRight, 1, 0);
  _workspace->set_anchor_and_offset(engine::kSideTop, 0, kWorkspaceTop);
  // Both vertical anchors are 0, so the height is fixed and does not follow the window: 28 for the
  // ruler, 12 * 36 = 432 for the lanes and 14 more make 474, from 138 down to 612.
  _workspace->set_anchor_and_offset(engine::kSideBottom, 0,
                                    kWorkspaceTop + kRulerHeight + 12 * kLaneHeight + 14);
  _workspace->set_vertical_scroll_mode(engine::ScrollContainer::ScrollMode::kDisabled);
  // The mouse drives the workspace; the touches the dispatcher makes of it must not drag it.
  _workspace->set_mouse_filter(kMouseFilterIgnore);
  _content = _workspace->add_new_child<engine::Control>("Content");
  _content->set_mouse_filter(kMouseFilterIgnore);
  _bar_box = _content->add_new_child<engine::HBoxContainer>("Bars");
  _bar_box->add_theme_constant_override("separation", 0);
  _bar_box->set_size({0, kRulerHeight});
  // Slots are indexed by the cell's number. Slot 0 stays null, which is why the loops over the
  // lanes start at 1.
  _lanes.assign(ZivazidCell::kCount + 1, nullptr);
  for (int c = ZivazidCell::L_BL; c <= ZivazidCell::M_T; ++c) {
    auto* lane = _content->add_new_child<ZivazidNoteContainer>(Cell(c));
    // Lanes are stacked under the ruler in cell order; cell 3, for example, lies at 28 + 2 * 36 =
    // 100.
    lane->set_position({0, kRulerHeight + float(c - 1) * kLaneHeight});
    // Only remembers the note. pointer_moved drags it and pointer_released lets it go.
    lane->note_left_clicked.connect(this, [this](ZivazidNote* n) { _grabbed = n; });
    lane->note_right_clicked.connect(this, [this](ZivazidNote* n) {
      execute(std::make_unique<ZivazidEditRemoveNote>(_data, std::vector<Cell>{n->data->cell},
                                                      std::vector<double>{n->data->timestamp}));
    });
    _lanes[size_t(c)] = lane;
  }
  _marker = _content->add_new_child<PlayheadMarker>();
  _marker->set_size({2, kRulerHeight + 12 * kLaneHeight});

  _countdown_label = view->add_new_child<engine::Label>("Countdown");
  _countdown_label->add_theme_font_size_override("font_size", 96);
  _countdown_label->set_visible(false);
  auto* stage = view->add_new_child<engine::Node2D>("Stage");
  stage->set_position({360, kWorkspaceTop + kRulerHeight + 12 * kLaneHeight + 340});
  _cube = stage->add_new_child<ZivazidCube>();
  _cube->set_player(_player);
  _cube->set_process(false);  // the editor lights its cells; the cube's own clock stays off

  _creation.popup = add_new_child<engine::PopupPanel>("CreateMusic");
  auto* form = _creation.popup->add_content(std::make_unique<engine::VBoxContainer>());
  // Adds a hidden warning line under a field. confirm_creation finds these lines by position, so
  // the calls must keep their order: identifier, title, artists, source and then the audio file.
  const auto warning = [this, form] {
    auto* w = form->add_new_child<engine::Label>("Warning");
    w->add_theme_color_override("font_color", engine::Color(1, 0.4f, 0.4f));
    w->set_visible(false);
    _creation.warnings.push_back(w);
  };
  const auto field = [form, &warning](const char* name, const char* key) {
    auto* edit = form->add_new_child<engine::LineEdit>(name);
    edit->set_placeholder(engine::tr(key));
    warning();
    return edit;
  };
  _creation.id = field("Identifier", ":ZE_IDENTIFIER");
  _creation.title = field("Title", ":ZE_TITLE");
  _creation.artists = field("Artists", ":ZE_ARTISTS");
  _creation.source = form->add_new_child<engine::TextEdit>("Source");
  _creation.source->set_placeholder(engine::tr(":ZE_SOURCE"));
  _creation.source->set_custom_minimum_size({0, 80});
  warning();
  const auto spin = [form](const char* name, const char* key, double value) {
    auto* row = form->add_new_child<engine::HBoxContainer>();
    row->add_new_child<engine::Label>("Name", key);
    auto* box = row->add_new_child<engine::SpinBox>(name);
    // A minimum of 1 keeps the bpb of a song made here from being zero; _start divides the bar
    // width by it.
    box->set_min(1);
    box->set_max(999);
    box->set_step(1);
    box->set_value_no_signal(value);
    return box;
  };
  _creation.bpm = spin("Bpm", ":ZE_BPM", 120);
  _creation.bpb = spin("Bpb", ":ZE_BPB", 4);
  auto* stream_row = form->add_new_child<engine::HBoxContainer>();
  _creation.stream = stream_row->add_new_child<engine::LineEdit>("Stream");
  _creation.stream->set_placeholder(engine::tr(":ZE_AUDIO"));
  _creation.stream->set_h_size_flags(engine::kSizeExpandFill);
  auto* browse = stream_row->add_new_child<engine::Button>("Browse", ":ZE_BROWSE");
  browse->pressed.connect(this, [this] {
    engine::FileDialogOptions o;
    o.title = "Select Stream";
    o.current_path = data_folder + "/";
    o.filters = {{"Ogg file", {"*.ogg"}}};
    _dialog.show(o, [this](const engine::FileDialogResult& r) {
      if (r.selected() && !r.paths.empty()) _creation.stream->set_text(r.paths[0]);
    });
  });
  warning();
  auto* buttons = form->add_new_child<engine::HBoxContainer>();
  buttons->add_new_child<engine::Button>("Confirm", ":ZE_CONFIRM")->pressed.connect(this, [this] {
    confirm_creation();
  });
  buttons->add_new_child<engine::Button>("Cancel", ":ZE_CANCEL")->pressed.connect(this, [this] {
    _creation.popup->hide();
  });

  _information = add_new_child<engine::PopupPanel>("Information");
  _information->add_content(std::make_unique<engine::Label>("Shortcuts", ":ZE_SHORTCUTS"));

  _settings = add_new_child<engine::PopupPanel>("Settings");
  auto* settings = _settings->add_content(std::make_unique<engine::VBoxContainer>());
  settings->add_new_child<engine::Label>("Title", ":ZE_SNAP_STEPS");
  _snap_steps = settings->add_new_child<engine::SpinBox>("SnapStepsSpinBox");
  _snap_steps->set_min(1);
  _snap_steps->set_max(64);
  _snap_steps->set_step(1);
  _snap_steps->set_value_no_signal(double(ZivazidScript::kDefaultSpb));
  // _show_settings writes the box without a signal, otherwise showing the model's value would come
  // back here as a new change.
  _snap_steps->value_changed.connect(this, [this](double v) {
    if (_data) _data->update_settings(int64_t(v));
  });

  _difficulty_panel = add_new_child<engine::PopupPanel>("DifficultyPopup");
  // A tap outside leaves the popup open, since the path picked in the file dialog is still waiting
  // for one of these buttons.
  _difficulty_panel->set_close_on_outside_tap(false);
  auto* panel = _difficulty_panel->add_content(std::make_unique<engine::VBoxContainer>());
  panel->add_new_child<engine::Label>("Title", ":ZE_DIFFICULTY");
  const char* names[] = {"Easy", "Medium", "Hard"};
  const char* labels[] = {":ZE_EASY", ":ZE_MEDIUM", ":ZE_HARD"};
  for (int64_t i = 0; i < 3; ++i) {
    auto* b = panel->add_new_child<engine::Button>(names[i], labels[i]);
    b->pressed.connect(this, [this, i] {
      _difficulty_panel->hide();
      // Takes the path and empties the slot in one step, so that a second press cannot save again
      // under the same path.
      const std::string path = std::exchange(_pending_path, "");
      if (!path.empty()) save_as(path, i);
    });
    _difficulty.push_back(b);
  }
}

// Defined here because the unique pointers to Player and Countdown need the complete types to
// delete them, and those are known only in this file.
ZivazidEditor::~ZivazidEditor() = default;

void ZivazidEditor::_ready() {
  // No frame work while nothing is open; _start turns it on.
  set_process(false);
  // Presses and motion on the workspace come as mouse events; the touches the dispatcher makes
  // of them (marked emulated) are left to the buttons.
  if (auto* input = engine::InputDispatcher::of(get_tree()))
    input->set_node_receives_mouse(this, true);
}

// Milliseconds are cut off, not rounded, a negative time shows as zero, and hours appear only when
// there are any. 75.25 gives "01:15:250"; 3725.5 has 1 hour, 3725 / 60 % 60 = 2 minutes and 5
// seconds, and gives "01:02:05:500".
std::string ZivazidEditor::time_text(double seconds) {
  const double t = std::max(0.0, seconds);
  const auto whole = int64_t(t);
  const int ms = int((t - double(whole)) * 1000);
  const int64_t h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
  if (h == 0) return engine::format("%02d:%02d:%03d", int(m), int(s), ms);
  return engine::format("%02d:%02d:%02d:%03d", int(h), int(m), int(s), ms);
}

std::string ZivazidEditor::data_dir() {
  // The scenario run points it at its own folder so that it never writes into the repository.
  if (const char* dir = std::getenv("ZIVAZID_EDITOR_DATA_DIR"); dir && *dir) return dir;
  return std::string(APP_SOURCE_DIR) + "/data";
}

// Separators go first, because removing one can bring two dots together: "./." becomes ".." and
// then nothing. The search starts over after each removal, so longer runs of dots shrink too:
// "a...b" becomes "a.b". The result can be empty.
std::string ZivazidEditor::safe_file_name(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c != '/' && c != '\\') out += c;
  }
  size_t at;
  while ((at = out.find("..")) != std::string::npos) out.erase(at, 2);
  return out;
}

// Compares text only and does not touch the disk. The slash at the end of `root` keeps a neighbour
// such as "data2/a.json" from matching "data", and the folder itself is refused because the path
// must be longer than `root`.
bool ZivazidEditor::_inside_data(const std::string& path) const {
  const std::string root = data_folder + "/";
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
         path.find("/../") == std::string::npos;
}

// Takes either a song, which starts an empty chart, or a saved chart, which brings its own song,
// steps and notes. An editor opens one thing in its life: with _data set this returns false, and
// reload is the way to open another. False also means that the file could not be read as a chart
// with a song.
bool ZivazidEditor::open_file(const std::string& path) {
  if (_data) return false;
  if (engine::ResourceLoader::peek_type(path) == MusicInfo::TYPE) {
    auto song = engine::ResourceLoader::load_as<MusicInfo>(path);
    if (song) {
      // A chart names its song by the res:// path that the game reads.
      const std::string plain = std::filesystem::path(path).lexically_normal().string();
      const std::string source_data = std::string(APP_SOURCE_DIR) + "/data/";
      if (plain.rfind(source_data, 0) == 0) {
        song->set_path("res://" + plain.substr(source_data.size()));
      } else if (_inside_data(plain)) {
        song->set_path("res://" + plain.substr(data_folder.size() + 1));
      }
      _chart = nullptr;
      // With no chart and no path, the first save asks where to write.
      _file_path.clear();
      _start(song, ZivazidScript::kDefaultSpb, {});
      _settings->popup_centered();  // a new chart starts with its snap steps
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

// Sets up the data for a song and shows the view. The order matters: the data is filled before its
// signals are connected, the beat width is known before the lanes are set up, and frame processing
// starts last.
void ZivazidEditor::_start(Ref<MusicInfo> song, int64_t spb,
                           const std::vector<Ref<ZivazidNoteData>>& notes) {
  _song = std::move(song);
  _data = engine::make_ref<ZivazidEditorData>(_song, *_player_link, *_timer_link);
  _data->update_settings(spb);
  _data->set_snap(false);  // every note keeps its exact time
  for (const auto& n : notes) _data->add_note(n->cell, n->timestamp);
  _data->set_snap(true);
  // Connected after the notes are in, so the widgets do not hear the changes made while loading.
  // Their first state is written by hand further down.
  _data->counting_down.connect(this, [this](double left) {
    _countdown_label->set_visible(left > 0);
    if (left > 0) {
      // Rounded up, so 2.3 seconds left show as 3 and the last number seen is 1.
      _countdown_label->set_text(engine::format("%d", int(std::ceil(left))));
      _countdown_label->set_position(get_size() / 2 - _countdown_label->get_size() / 2);
    }
  });
  // Brings a button in line with the model when the change came from a key or from the model
  // itself. The silent setter keeps the button from calling the model back.
  const auto follow_toggle = [this](int i) {
    return [this, i](bool on) { _toggles[size_t(i)]->set_pressed_no_signal(on); };
  };
  _data->playing_changed.connect(this, [this](bool on) {
    // Starting or stopping ends the wait, so a number left on the screen goes away here.
    _countdown_label->set_visible(false);
    _toggles[0]->set_pressed_no_signal(on);
    _toggles[0]->set_text(on ? ":ZE_PAUSE" : ":ZE_PLAY");
  });
  _data->recording_changed.connect(this, follow_toggle(1));
  _data->countdown_changed.connect(this, follow_toggle(2));
  _data->snap_changed.connect(this, follow_toggle(3));
  _data->follow_changed.connect(this, follow_toggle(4));
  _data->note_played.connect(this, [this](const Ref<ZivazidNoteData>& n) {
    if (ZivazidCell::is_cell(n->cell)) _cube->play_cell(*n);
  });
  _data->settings_updated.connect(this, [this] { _show_settings(); });
  _beat_width = _bar_width / float(_song->bpb);
  for (size_t c = 1; c < _lanes.size(); ++c) {
    _lanes[c]->setup(_data, _song->get_beat_interval(), _beat_width, _song->bpb);
  }
  _show_settings();
  _toggles[2]->set_pressed_no_signal(_data->is_countdown());
  _toggles[3]->set_pressed_no_signal(_data->is_snap());
  _toggles[4]->set_pressed_no_signal(_data->is_follow());

  // The cube gets a script that has the song but no notes. The notes reach it one by one through
  // note_played above.
  auto song_only = engine::make_ref<ZivazidScript>();
  song_only->music_info = _song;
  song_only->music_info_path = _song->get_path();
  Ref<TextureGroup> skin;
  if (auto* skins = SkinManager::instance()) {
    // A missing skin manager or skin leaves `skin` null, and the cube is reset with that.
    if (auto found = skins->get_skin("g_zivazid", ":NOTE", "浅蓝")) {
      skin = std::dynamic_pointer_cast<TextureGroup>(found->resource);
    }
  }
  _cube->reset(song_only, skin);
  _player->set_stream(_song->stream);  // the cube's reset may have taken it

  _loader->set_visible(false);
  _view->set_visible(true);
  _total_label->set_text(time_text(_song->get_length()));
  set_process(true);
}

// Shows the model's settings and rebuilds the ruler from scratch, one bar widget for each bar of
// the song. _bars is emptied together with the box, since zoom and the width calculations rely on
// it holding just the bars on show.
void ZivazidEditor::_show_settings() {
  if (!_data) return;
  _bpm_label->set_text(engine::format("%d", int(_song->bpm)));
  _signature_label->set_text(engine::format("%d/%d", int(_song->bpb), 4));
  _snap_label->set_text(engine::format("%d", int(_data->get_spb())));
  _snap_steps->set_value_no_signal(double(_data->get_spb()));
  for (ZivazidBar* b : _bars) _bar_box->remove_child(b);
  _bars.clear();
  const int64_t count = _song->get_bar_count();
  for (int64_t i = 0; i < count; ++i) {
    auto* b = _bar_box->add_new_child<ZivazidBar>();
    b->set_bar_number(i);
    b->set_bpb(_song->bpb);
    b->set_custom_minimum_size({_bar_width, kRulerHeight});
    _bars.push_back(b);
  }
  _layout_content();
}

// Gives the scrolled content, the ruler and the lanes one common width and places the notes again.
// The width comes from the number of bars, so 40 bars of 200 make 8000. Call it after a change of
// _bars, _bar_width or _beat_width.
void ZivazidEditor::_layout_content() {
  const float width = float(_bars.size()) * _bar_width;
  _content->set_custom_minimum_size({width, kRulerHeight + 12 * kLaneHeight});
  _bar_box->set_size({width, kRulerHeight});
  for (size_t c = 1; c < _lanes.size(); ++c) {
    _lanes[c]->set_size({width, kLaneHeight});
    _lanes[c]->place_notes(_beat_width);
  }
}

// Looks at the height only, so a point left or right of the workspace still finds its lane. Both
// comparisons are strict: the ruler, the space below the lanes and a point exactly on a border
// give UNDEFINED.
ZivazidCell::Id ZivazidEditor::lane_at(engine::Vector2 point) const {
  for (size_t c = 1; c < _lanes.size(); ++c) {
    const engine::Rect2 r = _lanes[c]->get_global_rect();
    if (point.y > r.position.y && point.y < r.position.y + r.size.y) return Cell(c);
  }
  return ZivazidCell::UNDEFINED;
}

// Turns a point on the screen into a song time by way of the scrolled content. With a scroll of
// 300, a point 100 right of the workspace's left edge and beats 50 wide, x is 400, which is beat
// 8, or 4 seconds at 0.5 seconds a beat. The result is not limited to the song's length.
double ZivazidEditor::time_at(engine::Vector2 point) const {
  if (!_song) return 0;
  const float x = _workspace->get_h_scroll() + point.x - _workspace->get_global_rect().position.x;
  return double(x / _beat_width) * _song->get_beat_interval();
}

void ZivazidEditor::_set_playhead_from(engine::Vector2 point) {
  const engine::Rect2 area = _workspace->get_global_rect();
  const float x = _workspace->get_h_scroll() + point.x - area.position.x;
  const float width = float(_bars.size()) * _bar_width;
  // Outside the workspace the playhead jumps to the start or the end only when x lies beyond the
  // content; a point just above or below leaves it where it is. Inside, 1.5 bars of 4 beats at 0.5
  // seconds give 1.5 * 0.5 * 4 = 3 seconds.
  if (!area.has_point(point)) {
    if (x < 0)
      _data->set_playhead(0);
    else if (x > width)
      _data->set_playhead(_song->get_length());
  } else {
    _data->set_playhead(double(x / _bar_width) * _song->get_beat_interval() * double(_song->bpb));
  }
  // Reads the time back from the data instead of reusing the computed one, so the audio goes to
  // where the playhead really stands.
  _player->seek(_data->get_playhead());
}

// Moves the scroll by one step for each call, and the calls come from pointer motion, so a pointer
// held still does not scroll on. A point past the edge counts as near it.
void ZivazidEditor::_scroll_at_edges(engine::Vector2 point) {
  const engine::Rect2 area = _workspace->get_global_rect();
  if (point.x - area.position.x < edge_margin) {
    _workspace->set_h_scroll(_workspace->get_h_scroll() - scroll_speed);
  } else if (area.position.x + area.size.x - point.x < edge_margin) {
    _workspace->set_h_scroll(_workspace->get_h_scroll() + scroll_speed);
  }
}

// Tests the widgets' rectangles lane by lane, so where notes of two lanes overlap, the lane with
// the lower number wins. Null means empty space.
ZivazidNote* ZivazidEditor::_note_at(engine::Vector2 point) const {
  for (size_t c = 1; c < _lanes.size(); ++c) {
    for (auto& [id, widget] : _lanes[c]->notes) {
      if (widget->get_global_rect().has_point(point)) return widget;
    }
  }
  return nullptr;
}

// Sorts a press inside the workspace into four cases: left on a note selects and grabs it, right
// on a note removes it, left on empty space clears the selection and moves the playhead, and right
// on empty space adds a selected note there. The signals of the note and its lane are emitted from
// here by hand.
void ZivazidEditor::pointer_pressed(int button, engine::Vector2 point, bool ctrl) {
  if (!_data || !_workspace->get_global_rect().has_point(point)) return;
  if (ZivazidNote* note = _note_at(point)) {
    auto* lane = _lanes[size_t(note->data->cell)];
    if (button == engine::kMouseButtonLeft) {
      note->drag_start = note->get_position();
      note->left_clicked.emit(note, ctrl);
      _on_note_left_clicked(note, ctrl);
      lane->note_left_clicked.emit(note);
    } else if (button == engine::kMouseButtonRight) {
      note->right_clicked.emit(note);
      // The lane's handler executes the removal of this note, so `note` must not be used after
      // this line.
      lane->note_right_clicked.emit(note);
    }
    return;
  }
  if (button == engine::kMouseButtonLeft) {
    _data->deselect_all_notes();
    _set_playhead_from(point);
  } else if (button == engine::kMouseButtonRight) {
    execute(std::make_unique<ZivazidEditAddNote>(_data, std::vector<Cell>{lane_at(point)},
                                                 std::vector<double>{time_at(point)}, true));
  }
}

void ZivazidEditor::_on_note_left_clicked(ZivazidNote* note, bool ctrl) {
  // A press on a selected note keeps the whole selection, so that a group can be dragged by any of
  // its notes. On an unselected one it replaces the selection, or adds to it with ctrl.
  if (!note->data->selected) {
    if (!ctrl) _data->deselect_all_notes();
    _data->select_note(note->data);
  }
  // Records the start of every widget, not just the pressed one, because a drag moves the whole
  // selection from these positions.
  for (size_t c = 1; c < _lanes.size(); ++c) {
    for (auto& [id, widget] : _lanes[c]->notes) widget->drag_start = widget->get_position();
  }
  // Stays false until the pointer moves, which is how the release tells a click from a drop.
  _dragging = false;
}

// With a grabbed note the motion drags the selection; without one it moves the playhead along and
// scrolls near the edges.
void ZivazidEditor::pointer_moved(engine::Vector2 point, bool left_held) {
  if (!_data || !left_held) return;
  if (_grabbed) {
    _dragging = true;
    _grabbed->dragged.emit(_grabbed);
    _drag_notes(point);
    return;
  }
  _set_playhead_from(point);
  _scroll_at_edges(point);
}

void ZivazidEditor::_drag_notes(engine::Vector2 point) {
  const engine::Vector2 content = point - _content->get_global_rect().position;
  auto* grabbed_lane = _lanes[size_t(_grabbed->data->cell)];
  // Widget positions are relative to their lane, so the lane's position is added to get the
  // grabbed note's first centre in content coordinates.
  const engine::Vector2 centre = grabbed_lane->get_position() + _grabbed->drag_start +
                                 engine::Vector2(ZivazidNote::SIZE / 2, ZivazidNote::SIZE / 2);
  // The offset is taken from the start of the drag and not from the last motion, so repeated moves
  // do not add up errors. With a first centre of (100, 60) and the pointer at (130, 96), each
  // selected widget goes to its own start plus (30, 36). The notes' data stays unchanged until the
  // drop.
  const engine::Vector2 offset = content - centre;
  for (const auto& n : _data->get_selected_notes()) {
    if (!ZivazidCell::is_cell(n->cell)) continue;
    auto& widgets = _lanes[size_t(n->cell)]->notes;
    auto it = widgets.find(n->id);
    if (it != widgets.end()) it->second->set_position(it->second->drag_start + offset);
  }
}

// Reads the new cell and time of each selected note from its widget's centre. The whole selection
// goes into one edit, so a single undo brings the group back. A note without a widget is skipped
// before anything is pushed, which keeps the four lists equally long, as the edit requires.
void ZivazidEditor::_drop_notes() {
  std::vector<Cell> old_cells, new_cells;
  std::vector<double> old_times, new_times;
  for (const auto& n : _data->get_selected_notes()) {
    if (!ZivazidCell::is_cell(n->cell)) continue;
    auto& widgets = _lanes[size_t(n->cell)]->notes;
    auto it = widgets.find(n->id);
    if (it == widgets.end()) continue;
    const engine::Vector2 centre = it->second->get_global_rect().position +
                                   engine::Vector2(ZivazidNote::SIZE / 2, ZivazidNote::SIZE / 2);
    old_cells.push_back(n->cell);
    old_times.push_back(n->timestamp);
    new_cells.push_back(lane_at(centre));
    new_times.push_back(time_at(centre));
  }
  execute(std::make_unique<ZivazidEditMoveNote>(_data, old_cells, old_times, new_cells, new_times));
}

void ZivazidEditor::pointer_released(int button, engine::Vector2) {
  if (!_data || button != engine::kMouseButtonLeft || !_grabbed) return;
  // Both states are cleared before the signal and the edit run, so whatever these set off no
  // longer sees a drag in progress.
  ZivazidNote* grabbed = std::exchange(_grabbed, nullptr);
  if (!std::exchange(_dragging, false)) return;
  grabbed->dropped.emit(grabbed);
  _drop_notes();
}

void ZivazidEditor::_draw(engine::Canvas& canvas) {
  canvas.draw_rect(engine::Rect2({0, 0}, get_size()), engine::Color(0.12f, 0.13f, 0.18f));
  if (_view->is_visible()) {
    canvas.draw_rect(_workspace->get_rect(), engine::Color(0.16f, 0.17f, 0.23f));
  }
}

// Feeds mouse events to the pointer methods. It does not accept them, unlike a handled key.
void ZivazidEditor::_input(engine::InputEvent& event) {
  if (event.get_type() == engine::InputEventType::kMouseButton) {
    auto& e = static_cast<engine::InputEventMouseButton&>(event);
    if (e.pressed)
      pointer_pressed(e.button_index, e.position, e.modifiers.ctrl);
    else
      pointer_released(e.button_index, e.position);
  } else if (event.get_type() == engine::InputEventType::kMouseMotion) {
    auto& e = static_cast<engine::InputEventMouseMotion&>(event);
    // Motion has no pressed button of its own, so the left button is read from the mask of those
    // held down.
    pointer_moved(e.position,
                  (e.button_mask & engine::mouse_button_bit(engine::kMouseButtonLeft)) != 0);
  }
}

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

// Replaces the editor with a new, empty one that keeps only data_folder; the open chart and its
// history are not carried over. Playback is stopped first.
void ZivazidEditor::reload() {
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  if (_data) _data->set_playing(false);
  engine::Node* parent = get_parent();
  const bool current = tree->get_current_scene() == this;
  // Deferred because the call comes from a button inside this editor, which must not be replaced
  // while its signal is still running. What the lambda needs from the tree is read beforehand.
  tree->call_deferred([tree, parent, current, self = this] {
    auto fresh = std::make_unique<ZivazidEditor>();
    fresh->data_folder = self->data_folder;
    self->queue_free();
    engine::Node* added = parent->add_child(std::move(fresh));
    if (current) tree->set_current_scene(added);
  });
}

void ZivazidEditor::show_creation() {
  if (!_data) _creation.popup->popup_centered({480, 0});
}

// Checks the form and opens the save dialog. True means that the dialog was asked for, not that a
// song was written; save_music does that once a path is chosen.
bool ZivazidEditor::confirm_creation() {
  const std::string* texts[] = {&_creation.id->get_text(), &_creation.title->get_text(),
                                &_creation.artists->get_text(), &_creation.source->get_text()};
  bool blocked = false;
  // The texts stand in the order of the first four warnings. The loop does not stop at the first
  // empty field, so the user sees all of them marked at once.
  for (size_t i = 0; i < 4; ++i) {
    const bool empty = texts[i]->empty();
    _creation.warnings[i]->set_text("不能为空");
    _creation.warnings[i]->set_visible(empty);
    blocked = blocked || empty;
  }
  const std::string& stream = _creation.stream->get_text();
  engine::Label* audio = _creation.warnings[4];
  // Two different messages, for an empty path and for a file that does not exist; null means the
  // audio path passed.
  const char* audio_warning = stream.empty()                 ? "不能为空"
                              : !engine::file_exists(stream) ? "找不到文件"
                                                             : nullptr;
  audio->set_visible(audio_warning != nullptr);
  if (audio_warning) audio->set_text(audio_warning);
  if (blocked || audio_warning) return false;
  engine::FileDialogOptions o;
  o.mode = engine::FileDialogMode::kSaveFile;
  o.title = "Save Music";
  o.current_path = data_folder + "/" + safe_file_name(_creation.id->get_text()) + ".json";
  o.filters = {{"Music Info", {"*.json"}}};
  _dialog.show(o, [this](const engine::FileDialogResult& r) {
    if (r.selected() && !r.paths.empty()) save_music(r.paths[0]);
  });
  return true;
}

std::string ZivazidEditor::to_res_path(const std::string& path) const {
  if (!_inside_data(path)) {
    engine::log_error("Refused a file outside %s: %s", data_folder, path);
    return "";
  }
  return "res://" + path.substr(data_folder.size() + 1);
}

bool ZivazidEditor::save_music(const std::string& path) {
  const std::string stream = to_res_path(_creation.stream->get_text());
  // Both the audio and the target must lie in the data folder, and this is settled before anything
  // is written.
  if (stream.empty() || to_res_path(path).empty()) return false;
  auto info = engine::make_ref<MusicInfo>();
  info->id = _creation.id->get_text();
  info->stream_path = stream;
  info->title = _creation.title->get_text();
  info->artists = _creation.artists->get_text();
  info->source = _creation.source->get_text();
  info->bpm = int64_t(_creation.bpm->get_value());
  info->bpb = int64_t(_creation.bpb->get_value());
  if (engine::ResourceLoader::save(info, path) != engine::Error::kOk) {
    engine::log_error("Failed to save music at %s", path);
    return false;
  }
  // Hidden only after a successful save, so a failure leaves the form and its contents open for
  // another try.
  _creation.popup->hide();
  return true;
}

bool ZivazidEditor::save_as(const std::string& path, int64_t difficulty) {
  if (!_data) return false;
  if (!_inside_data(path)) {
    engine::log_error("Refused to save script outside %s: %s", data_folder, path);
    return false;
  }
  Ref<ZivazidScript> written = _data->save(path, difficulty);
  if (!written) return false;
  // Remembered only once the file is written, so that the next save goes to the same place without
  // asking, and a failed one leaves the earlier chart and path in force.
  _chart = written;
  _file_path = path;
  return true;
}

// Writes again to the known file with the chart's own difficulty, and plays a sound if that
// worked. A chart without a file goes the longer way: file dialog, difficulty popup, then save_as.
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
  // Only a suggestion: a song with the id "abc" gets "abc_easy.json", while the difficulty itself
  // is asked for after the dialog.
  o.current_path = data_folder + "/game/g_zivazid/scripts/" +
                   safe_file_name(engine::format("%s_easy.json", _song->id));
  o.filters = {{"Zivazid Script", {"*.json"}}};
  _dialog.show(o, [this](const engine::FileDialogResult& r) {
    if (r.selected() && !r.paths.empty()) _ask_difficulty(r.paths[0]);
  });
}

// Parks the path until a difficulty button takes it. The settings popup may still be open from
// starting a new chart, so it is hidden first.
void ZivazidEditor::_ask_difficulty(const std::string& path) {
  _pending_path = path;
  _settings->hide();
  _difficulty_panel->popup_centered();
}

void ZivazidEditor::execute(std::unique_ptr<ZivazidEdit> edit) {
  _history.execute(std::move(edit));
}

void ZivazidEditor::zoom(float step) {
  if (!_song) return;
  // The bar width has a lower limit, and the beat width is worked out again from it, for example
  // 200 / 4 = 50. Times are turned into positions with the beat width, so the notes must be laid
  // out again below.
  _bar_width = std::max(kMinBarWidth, _bar_width + step);
  _beat_width = _bar_width / float(_song->bpb);
  for (ZivazidBar* b : _bars) b->set_custom_minimum_size({_bar_width, kRulerHeight});
  zoomed.emit();
  _layout_content();
}

void ZivazidEditor::copy_selection() {
  if (!_data) return;
  _copied = _data->get_selected_notes();
  // Ends up as the earliest time of the selection, which paste puts at the playhead; kNoCopy is
  // just the starting value for the minimum.
  _copy_start = kNoCopy;
  for (const auto& n : _copied) _copy_start = std::min(_copy_start, n->timestamp);
}

void ZivazidEditor::paste() {
  if (!_data || _copied.empty()) return;
  std::vector<Cell> cells;
  std::vector<double> times;
  // One shift for all notes keeps their distances: notes at 2.0 and 2.5 with the playhead at 10
  // are shifted by 8 and land at 10.0 and 10.5, in the same cells. They form one edit, so one undo
  // removes them together.
  const double shift = _data->get_playhead() - _copy_start;
  for (const auto& n : _copied) {
    cells.push_back(n->cell);
    times.push_back(n->timestamp + shift);
  }
  execute(std::make_unique<ZivazidEditAddNote>(_data, cells, times));
}

// Collects cells and times before the edit runs, since removing notes can change the selection
// being walked. An empty selection adds nothing to the history.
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

// Lights the cell on the cube in either case, so the keys can be tried out, and adds a note at the
// playhead only while recording.
void ZivazidEditor::record_cell(Cell cell) {
  if (!_data) return;
  _cube->trigger_cell(cell);
  if (_data->is_recording()) {
    execute(std::make_unique<ZivazidEditAddNote>(_data, std::vector<Cell>{cell},
                                                 std::vector<double>{_data->get_playhead()}, true));
  }
}

// Moves or extends the selection from its outermost note in the given direction. With notes at 1
// and 3 seconds selected, going later starts from 3 and going earlier from 1. Ctrl with shift adds
// everything on that side, shift alone adds the neighbour, and otherwise the neighbour replaces
// the selection.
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
  // At the end of the chart there is no neighbour, and the selection stays as it was because it is
  // cleared only after this check.
  if (!next) return;
  if (!shift) _data->deselect_all_notes();
  _data->select_note(next);
}

// Runs the shortcut for a key press and returns whether the key was used; releases are left alone.
// The order of the branches is the priority when a key could mean two things.
bool ZivazidEditor::handle_key(const engine::InputEventKey& key) {
  if (!_data || !key.pressed) return false;
  const auto& m = key.modifiers;
  if (key.is_key("Escape")) {
    _settings->popup_centered();
  } else if (key.is_key("Space")) {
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
    // Cell keys come last, so a shortcut wins over a cell on the same key. A letter whose modifier
    // does not fit, such as C without ctrl, still gets here and is looked up as a cell.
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
  // Accepts the event only if a shortcut took it, so other keys remain available to the rest of
  // the tree.
  if (handle_key(static_cast<engine::InputEventKey&>(event))) event.accept();
}

void ZivazidEditor::_process(double delta) {
  if (!_data) return;
  // Goes first, so that the label, the marker and the scroll below show this frame's playhead and
  // not the last one's.
  _data->process(delta);
  _time_label->set_text(time_text(_data->get_playhead()));
  const double length = _song->get_length();
  // The share of the song played, measured in beats: 30 of 120 seconds in a song of 240 beats,
  // each 50 wide, gives 0.25 * 240 * 50 = 3000. A song without length keeps the marker at 0 and
  // avoids the division.
  const float x = length > 0 ? float(_data->get_playhead() / length *
                                     double(_song->get_beat_count()) * double(_beat_width))
                             : 0;
  _marker->set_position({x, 0});
  if (_data->is_playing() && _data->is_follow()) {
    // Aims to keep the playhead two bars from the left edge and covers delta * 5 of the remaining
    // way per frame. At 60 frames a second a gap of 120 moves the scroll by 10, while a gap of 6
    // gives 0.5, which is cut to 0, so the scroll comes to rest just short of its target.
    const float target = x - 2 * _bar_width, scroll = _workspace->get_h_scroll();
    _workspace->set_h_scroll(scroll + std::trunc((target - scroll) * float(delta * 5)));
  }
}

}  // namespace app

/*
 * Builds the cube's geometry and nodes, then turns song time into lit cells and presses into
 * judgements. A reset copies the chart into a time-sorted list and rewinds the light chain. Each
 * processed frame then derives a clock from the countdown or the player, advances the chain by one
 * window and plays the notes inside it. Touches and direct calls reach a cell with the shared
 * playhead, and the cell's verdict returns through its signal to make a burst and be passed on. A
 * reset has to come before starting, because frames without a script do nothing.
 */
#include "game/g_zivazid/zivazid_cube.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_stream_player.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/input/input_event.h"
#include "engine/ui/control.h"
#include "global/gui/texture_group.h"
#include "global/services/app_settings_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "global/services/vibration/vibration_strength.h"

namespace app {

using engine::Color;
using engine::Vector2;

template <ZivazidTiming::Accuracy A>
ZivazidBurst<A>::ZivazidBurst() : BoomParticles("ZivazidBurst") {
  // Kept close to the cell and large enough to read at a glance.
  if constexpr (A == ZivazidTiming::PERFECT) {
    // The branch is picked at compile time, so each instantiation holds just its own settings.
    // Whatever a branch leaves out, such as gravity here, stays as BoomParticles set it.
    set_amount(26);
    set_initial_velocity(160, 360);
    set_scale_amount(0.55f, 0.95f);
  } else if constexpr (A == ZivazidTiming::GOOD) {
    set_amount(16);
    set_emission_sphere_radius(44);
    set_initial_velocity(50, 120);
    set_scale_amount(0.4f, 0.7f);
  } else {
    // Y grows downwards, so positive gravity makes the sparks fall: over the 0.5 s lifetime it
    // adds about 0.5 × 1400 × 0.25 = 175 units of drop, before damping.
    set_amount(10);
    set_lifetime(0.5);
    set_spread(35);
    set_initial_velocity(90, 180);
    set_gravity({0, 1400});
    set_damping(0, 40);
    set_scale_amount(0.3f, 0.5f);
  }
}

// The constructor's body is visible only in this source file, so every accuracy used with a burst
// pool needs its instantiation here to link.
template class ZivazidBurst<ZivazidTiming::PERFECT>;
template class ZivazidBurst<ZivazidTiming::GOOD>;
template class ZivazidBurst<ZivazidTiming::MISSED>;

namespace {

const Color kPerfectTint(1.0f, 0.82f, 0.30f);
const Color kGoodTint(0.45f, 0.85f, 1.0f);
const Color kMissedTint(0.62f, 0.62f, 0.68f);

struct Face {
  Vector2 origin, across, down;
  // The quarter (i, j) of the face, corners in the order the cell maps its layers: top-left,
  // top-right, bottom-right, bottom-left.
  std::vector<Vector2> quarter(int i, int j) const {
    // For the left face, origin (-259.8, -150), across (259.8, 150), down (0, 300), quarter (1, 0)
    // starts at (-129.9, -75) and runs through (0, 0) and (0, 150) to (-129.9, 75).
    const Vector2 o = origin + across * (0.5f * float(i)) + down * (0.5f * float(j));
    return {o, o + across * 0.5f, o + across * 0.5f + down * 0.5f, o + down * 0.5f};
  }
};

}  // namespace

ZivazidCube::ZivazidCube() : Node2D("ZivazidCube") {
  // The hexagon of a cube seen from a corner; the near corner at the origin.
  const float r = kRadius, c = kRadius * float(std::sqrt(3.0) / 2);
  const Vector2 top(0, -r), upper_right(c, -r / 2), upper_left(-c, -r / 2), lower_left(-c, r / 2),
      bottom(0, r), centre(0, 0);
  const Face left{upper_left, centre - upper_left, lower_left - upper_left};
  const Face right{centre, upper_right - centre, bottom - centre};
  // The lid is a diamond whose own top-left is the hexagon's upper-left corner. Quarter (0, 0) is
  // therefore the leftmost one, (1, 1) the rightmost, (1, 0) touches the top corner and (0, 1) the
  // near corner.
  const Face lid{upper_left, top - upper_left, centre - upper_left};
  const std::pair<Id, std::vector<Vector2>> layout[] = {
      {ZivazidCell::L_BL, left.quarter(0, 1)},  {ZivazidCell::L_BR, left.quarter(1, 1)},
      {ZivazidCell::L_TL, left.quarter(0, 0)},  {ZivazidCell::L_TR, left.quarter(1, 0)},
      {ZivazidCell::L_T, lid.quarter(0, 0)},    {ZivazidCell::R_BL, right.quarter(0, 1)},
      {ZivazidCell::R_BR, right.quarter(1, 1)}, {ZivazidCell::R_TL, right.quarter(0, 0)},
      {ZivazidCell::R_TR, right.quarter(1, 0)}, {ZivazidCell::R_T, lid.quarter(1, 1)},
      {ZivazidCell::M_B, lid.quarter(0, 1)},    {ZivazidCell::M_T, lid.quarter(1, 0)},
  };
  for (const auto& [id, vertices] : layout) {
    ZivazidCell* cell = add_new_child<ZivazidCell>(id, vertices);
    // A note's fades stop while the tree is paused, whatever the cube's own mode.
    cell->set_process_mode(engine::ProcessMode::kPausable);
    cell->pressed.connect(this,
                          [this](Id cell, Accuracy accuracy) { _on_pressed(cell, accuracy); });
    // Slots are indexed by id, so slot 0 (UNDEFINED) stays null and loops over the whole array
    // must check for it.
    _cells[size_t(id)] = cell;
  }
  _bursts_layer = add_new_child<engine::Node2D>("Bursts");
  // One above the cells' notes, which draw at z index 1, so a burst is not hidden by a lit
  // neighbour.
  _bursts_layer->set_z_index(2);

  auto input = std::make_unique<engine::Control>();
  input->set_name("InputArea");
  // The area is 520 by 600, the width rounded up from 519.6 so that the hexagon's side corners
  // stay inside.
  input->set_size({std::ceil(2 * c), 2 * r});
  input->set_position(-input->get_size() / 2);
  input->set_mouse_filter(engine::Control::kMouseFilterStop);
  _input = add_child(std::move(input));
  _input->gui_input.connect(this, [this](engine::InputEvent* event) {
    auto* touch = event ? event->as<engine::InputEventScreenTouch>() : nullptr;
    if (!touch || !touch->pressed) return;
    event->accept();
    // Subtracting half the size moves the origin from the area's corner to the cube's centre,
    // where the outlines are defined: (360, 300) becomes (100, 0), which lies in R_TL.
    if (ZivazidCell* cell = cell_at(touch->position - _input->get_size() / 2))
      cell->handle_press(_playhead);
  });

  auto timer = std::make_unique<engine::Timer>(kCountdown, true);
  timer->set_name("Countdown");
  timer->set_process_mode(engine::ProcessMode::kAlways);
  _timer = add_child(std::move(timer));
  set_process(false);
}

ZivazidCube::~ZivazidCube() = default;

void ZivazidCube::_ready() {
  set_process(false);
}

void ZivazidCube::set_player(engine::AudioStreamPlayer* player) {
  // The stored id is 0 when nothing is connected. The old player is dereferenced here, so it must
  // still exist when another is set.
  if (_player && _finished_connection) _player->finished.disconnect(_finished_connection);
  _finished_connection = 0;
  _player = player;
  if (_player) _finished_connection = _player->finished.connect(this, [this] { _on_finished(); });
}

int64_t ZivazidCube::get_offset_ms() const {
  AppSettingsManager* settings = AppSettingsManager::instance();
  const engine::Setting* s = settings ? settings->get_setting("g_zivazid", "offset") : nullptr;
  return s ? s->get_value().as_int(ZivazidTiming::kDefaultOffsetMs)
           : ZivazidTiming::kDefaultOffsetMs;
}

bool ZivazidCube::is_counting_down() const {
  return !_timer->is_stopped();
}

void ZivazidCube::reset(const engine::Ref<ZivazidScript>& script,
                        const engine::Ref<TextureGroup>& notes) {
  _script = script;
  _playhead = -ZivazidTiming::offset_seconds(get_offset_ms());
  _chain.reset(-_timer->wait_time);
  _due.clear();
  _next_due = 0;
  if (script) {
    // A time that is no number never falls in a window.
    for (const auto& note : script->notes)
      if (note && std::isfinite(note->timestamp)) _due.push_back({note->timestamp, note->cell});
    // The sort is stable so that notes sharing a time play in chart order; if they also share a
    // cell, the later one replaces the earlier. The finite check above matters here too, since a
    // NaN would break the ordering the sort relies on.
    std::stable_sort(_due.begin(), _due.end(),
                     [](const Due& a, const Due& b) { return a.time < b.time; });
  }
  _overhead = script && script->music_info
                  ? ZivazidTiming::overhead_of(script->music_info->get_beat_interval())
                  : ZivazidTiming::kDefaultOverhead;
  for (ZivazidCell* cell : _cells) {
    if (!cell) continue;
    // The cell's fades and the chain's windows must use the same overhead, or the sweep would not
    // be complete at the note's time.
    cell->overhead = _overhead;
    cell->set_texture(notes);
    // A cell still fading reports MISSED from this call, so `cell_pressed` can fire during a
    // reset, when the playhead and note list are already the new ones.
    cell->reset();
  }
}

engine::Task<> ZivazidCube::start_async() {
  // Processing starts before the countdown so that notes near the song's start can light while it
  // still runs.
  set_process(true);
  co_await _countdown();
}

engine::Task<> ZivazidCube::resume_async() {
  set_process(true);
  co_await _countdown();
}

void ZivazidCube::pause() {
  set_process(false);
}

void ZivazidCube::stop() {
  set_process(false);
}

engine::Task<> ZivazidCube::_countdown() {
  _timer->start(_timer->wait_time);
  while (!_timer->is_stopped()) {
    engine::SceneTree* tree = get_tree();
    // Leaving the tree ends the countdown without the closing 0.0, so listeners get that value
    // only when it ran to its end.
    if (!tree || is_queued_for_deletion()) co_return;
    counting_down.emit(_timer->get_time_left());
    co_await tree->process_frame;
  }
  if (!is_inside_tree() || is_queued_for_deletion()) co_return;
  counting_down.emit(0.0);
}

void ZivazidCube::_process(double /*delta*/) {
  if (!_script) return;
  const bool counting = is_counting_down();
  // Between the countdown and the music (and after its end) there is no clock to follow.
  if (!counting && !(_player && _player->is_playing())) return;
  const double right = ZivazidTiming::clock(counting, _timer->get_time_left(),
                                            counting ? 0.0 : _player->get_playback_position(),
                                            ZivazidTiming::offset_seconds(get_offset_ms()));
  // Presses made during a countdown are judged at the playhead left by the last music frame or
  // reset.
  if (!counting) _playhead = right;
  const ZivazidTiming::Window window = _chain.advance(right, _overhead);
  if (window.empty()) return;
  // Windows follow one another, so the first note past the last one is where this one starts;
  // the search runs only when they do not (never, as the chain goes).
  const auto after = [](double t, const Due& d) { return t < d.time; };
  // The window's low end is exclusive. The first test catches notes already behind it, the second
  // a window that starts earlier than the last one ended. With times 1, 1, 2 and a low end of 1,
  // the search gives index 2.
  if ((_next_due < _due.size() && _due[_next_due].time <= window.lo) ||
      (_next_due > 0 && _due[_next_due - 1].time > window.lo))
    _next_due = size_t(std::upper_bound(_due.begin(), _due.end(), window.lo, after) - _due.begin());
  // A note with an invalid cell value is passed over, but the index still moves on.
  for (; _next_due < _due.size() && window.contains(_due[_next_due].time); ++_next_due)
    if (ZivazidCell* cell = get_cell(_due[_next_due].cell)) cell->play(_due[_next_due].time);
}

void ZivazidCube::play_cell(const ZivazidNoteData& note) {
  if (ZivazidCell* cell = get_cell(note.cell)) cell->play(note.timestamp);
}

void ZivazidCube::trigger_cell(Id id) {
  if (ZivazidCell* cell = get_cell(id)) cell->trigger();
}

void ZivazidCube::handle_cell(Id id) {
  if (ZivazidCell* cell = get_cell(id)) cell->handle_press(_playhead);
}

ZivazidCell* ZivazidCube::cell_at(Vector2 point) const {
  // Outlines are kept in cube coordinates at full size, not inset as drawn, so the visible gaps
  // between cells still take touches.
  for (int id = ZivazidCell::L_BL; id <= ZivazidCell::M_T; ++id)
    if (ZivazidTiming::contains(_cells[size_t(id)]->get_vertices(), point))
      return _cells[size_t(id)];
  return nullptr;
}

size_t ZivazidCube::bursts_made(Accuracy accuracy) const {
  switch (accuracy) {
    case ZivazidTiming::PERFECT:
      return _perfect.created();
    case ZivazidTiming::GOOD:
      return _good.created();
    case ZivazidTiming::MISSED:
      return _missed.created();
    default:
      return 0;
  }
}

void ZivazidCube::_on_pressed(Id id, Accuracy accuracy) {
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  // Expired notes and finished flashes arrive here as MISSED as well. Outside the tree the burst
  // is skipped, yet the signal below is still sent.
  if (ZivazidCell* cell = get_cell(id); cell && is_inside_tree()) {
    const Vector2 at = cell->get_position();
    switch (accuracy) {
      case ZivazidTiming::PERFECT:
        _perfect.fire(this, _bursts_layer, at, kPerfectTint);
        break;
      case ZivazidTiming::GOOD:
        _good.fire(this, _bursts_layer, at, kGoodTint);
        break;
      default:
        _missed.fire(this, _bursts_layer, at, kMissedTint);
        break;
    }
  }
  cell_pressed.emit(id, accuracy);
}

void ZivazidCube::_on_finished() {
  set_process(false);
  completed.emit();
}

}  // namespace app

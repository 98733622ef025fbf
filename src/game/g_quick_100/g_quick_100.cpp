/*
 * Runs a round from the spawn to the last tap or the time limit. Starting sets the count, adds one
 * bubble per frame and only then opens taps and the clock. Each tap goes through the tap order,
 * which alone decides whether it counts; the last right tap or a challenge running out of time
 * ends the game through stop_async. A generation counter ties the coroutines to their spawn, so
 * one overtaken by a newer spawn quits after its next wait.
 */
#include "game/g_quick_100/g_quick_100.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {
constexpr const char* SECTION = "g_quick_100";
constexpr const char* HINT = "hint";
}  // namespace

GQuick100::GQuick100() {
  set_name("GQuick100");
  _colors = Palette().colors();
}

GQuick100::~GQuick100() {
  cancel_tasks();
}

void GQuick100::_ready() {
  Game::_ready();
  set_process(false);
  if (AppSettingsManager* settings = AppSettingsManager::instance())
    _hint = settings->get_setting(SECTION, HINT);
  if (!play_area.get()) engine::log_error("GQuick100 is not set up.");
}

bool GQuick100::_hint_on() const {
  return _hint && _hint->get_value().as_bool(false);
}

Q100Bubble* GQuick100::bubble_of(int value) const {
  // Slot 0 is unused, so values start at 1; before the first spawn the vector is empty and every
  // value gives null.
  if (value < 1 || size_t(value) >= _bubbles.size()) return nullptr;
  return _bubbles[size_t(value)];
}

void GQuick100::apply_palette(const engine::Ref<Palette>& palette) {
  // Only bubbles spawned later take these colours from here; those already in the area are
  // recoloured by their own apply_palette.
  if (palette) _colors = palette->colors();
}

Dictionary GQuick100::_get_reward(const Dictionary& data) {
  const bool challenge = data.get("mode").as_object<Mode>() == Mode::CHALLENGE;
  const q100::Reward r = q100::reward(_count, data.get("time", 0).as_float(0), challenge,
                                      data.get("success", false).as_bool(false), rewards);
  return Dictionary{{"coin", r.coins}, {"tcg", r.pulls}};
}

void GQuick100::_clear_bubbles() {
  // Must change before anything is freed or added: a spawn waiting for its next frame compares
  // this number and stops instead of adding to the new set.
  ++_spawn_generation;
  for (Q100Bubble* b : _bubbles)
    if (b) b->queue_free();
  _bubbles.clear();
  // Bubbles still popping go too.
  if (engine::Control* area = play_area.get())
    for (const auto& child : area->children())
      if (auto* b = dynamic_cast<Q100Bubble*>(child.get())) b->queue_free();
}

Task<> GQuick100::_spawn_async() {
  _clear_bubbles();
  engine::Control* area = play_area.get();
  engine::SceneTree* tree = get_tree();
  if (!area || !tree) co_return;
  const engine::Vector2 size{Q100Bubble::SIZE, Q100Bubble::SIZE};
  q100::spawn_layout(_count, area->get_size(), size, *_random, _layout);
  // One slot more than the count, so a value is its own index. The slots stay null until their
  // bubble is added, since the spawn runs over many frames.
  _bubbles.assign(size_t(_count) + 1, nullptr);
  SfxManager* sfx = SfxManager::instance();
  // A newer spawn (a restart) takes over: this one stops adding.
  const uint64_t generation = _spawn_generation;
  // Held weakly because the bubble may be freed while this waits. With an empty layout it stays
  // null and the wait below is skipped.
  engine::Weak<Q100Bubble> last;
  for (const q100::Placement& p : _layout) {
    auto* b = area->add_new_child<Q100Bubble>();
    b->set_value(p.value);
    b->color_index = p.color;
    b->set_tint(_colors[size_t(p.color)]);
    b->set_position(p.position);
    b->pressed.connect(this, [this, b] { _on_pressed(b); });
    b->appear(spawn_time);
    _bubbles[size_t(p.value)] = b;
    last = b;
    // With an interval of 5 and 20 bubbles the sound plays at 20, 15, 10 and 5. Testing for a
    // positive interval first avoids a modulo by zero.
    if (sfx && spawn_sfx_interval > 0 && p.value % spawn_sfx_interval == 0) sfx->play("pop");
    co_await tree->process_frame;
    // Checked right after each wait, before the shared layout and bubble list are used again: a
    // newer spawn has refilled both by then.
    if (generation != _spawn_generation) co_return;
  }
  // The last bubble added is number 1, the first to be tapped, so the start does not finish until
  // it has grown in.
  while (Q100Bubble* b = last.get()) {
    if (!b->is_appearing()) break;
    co_await tree->process_frame;
  }
}

void GQuick100::_on_pressed(Q100Bubble* bubble) {
  if (!_accepting || state() != State::STARTED) return;
  const int value = bubble->get_value();
  // A wrong number returns here without a sound, a penalty or a reset of the idle clock.
  if (!_order.tap(value)) return;
  _idle.reset();
  // Dropped before the pop starts, so a hint cannot pick a bubble that is shrinking;
  // _clear_bubbles still finds it among the area's children.
  _bubbles[size_t(value)] = nullptr;
  if (engine::Control* area = play_area.get()) {
    const engine::Vector2 centre =
        bubble->get_position() + engine::Vector2{Q100Bubble::SIZE / 2, Q100Bubble::SIZE / 2};
    _bursts.fire(this, area, centre, bubble->get_tint());
  }
  bubble->pop_async().detach();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  if (!_order.finished()) return;
  // Closed before the stop is launched, so no further tap is handled while the game is ending.
  _accepting = false;
  Dictionary result{{"mode", engine::Variant(mode)}, {"time", time}};
  if (mode == Mode::CHALLENGE)
    result["success"] = true;
  else
    result["best"] = get_best();
  stop_async(result).detach();
}

void GQuick100::_process(double delta) {
  if (state() != State::STARTED) return;
  // The clock ticks even with the hint off; switching the hint on after a long pause can therefore
  // blink at the next frame.
  if (_idle.tick(delta, _hint_on())) {
    if (Q100Bubble* next = bubble_of(_order.expected())) {
      next->blink_async().detach();
      hinted.emit(next);
    }
  }
  time += delta;
  // A time exactly equal to the limit is still within it.
  if (mode == Mode::CHALLENGE && time > time_limit) {
    _accepting = false;
    stop_async(Dictionary{{"mode", engine::Variant(mode)}, {"time", time}, {"success", false}})
        .detach();
  }
}

Task<> GQuick100::_do_start_async(Dictionary data) {
  set_process(false);
  _accepting = false;
  _begin(data);
  // Kept apart from time_limit, which a revive overwrites.
  _chosen_limit = time_limit;
  if (mode == Mode::CHALLENGE) {
    const double c = data.get("count", MIN_COUNT).as_float(MIN_COUNT);
    // Fractions round down, so 12.7 gives 12, and anything below 1 becomes 1.
    _count = std::max(1, int(std::floor(c)));
  } else {
    _count = difficulty == Difficulty::HARD       ? hard_count
             : difficulty == Difficulty::MODERATE ? moderate_count
                                                  : easy_count;
  }
  // Set before the spawn so that expected() already reports 1 while the bubbles are being added.
  _order = q100::TapOrder(_count);
  // The spawn has cleared the old bubbles and counted itself by the time it first waits.
  auto spawn = _spawn_async();
  const uint64_t generation = _spawn_generation;
  co_await spawn;
  // A newer spawn has taken over during the wait; opening taps here would let the player tap into
  // a half-filled area.
  if (generation != _spawn_generation) co_return;
  _order = q100::TapOrder(_count);
  _idle = q100::IdleClock(idle_timeout);
  _accepting = true;
  // Processing starts only now, so the time spent spawning is not counted.
  set_process(true);
}

Task<> GQuick100::_do_stop_async(Dictionary data) {
  set_process(false);
  _accepting = false;
  // A normal game counts as finished well by definition; a challenge without a success entry
  // counts as lost.
  _finish(mode == Mode::NORMAL || data.get("success", false).as_bool(false));
  co_return;
}

Task<> GQuick100::_do_revive_async(Dictionary) {
  // Resumed past the limit, the clock would stop the game again at once: the limit chosen at
  // the start is granted once more.
  if (mode == Mode::CHALLENGE) time_limit = time + _chosen_limit;
  _accepting = true;
  set_process(true);
  co_return;
}

Task<> GQuick100::_do_restart_async(Dictionary) {
  set_process(false);
  _accepting = false;
  co_return;
}

}  // namespace app

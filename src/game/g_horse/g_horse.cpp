/*
 * Builds the horse, ground, time bar and button row in the constructor, then runs the game from
 * button presses. A press goes through `advance`: an unlit button fails the game, while a lit one
 * steps the tune, the horse, the ground and the queue before the score rises. `_queue` decides
 * what the buttons show, so a change to it is followed by `_show_queue`. The frame callback only
 * copies the remaining time into the bar; start and revive switch it on, stop and restart switch
 * it off.
 */
#include "game/g_horse/g_horse.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {

constexpr float kBarTop = 196;
constexpr float kBarWidth = 600;
constexpr float kBarHeight = 20;
constexpr float kHorseY = 560;
constexpr float kHorseScale = 1.5f;
// Half the scaled picture height below the horse's y, less 24: 560 + 180 * 1.5 / 2 - 24 = 671. It
// follows a change of the horse's y or scale.
constexpr float kGroundY = kHorseY + horse_art::FRAME_HEIGHT * kHorseScale / 2 - 24;
constexpr float kButtonTop = 900;
constexpr float kButtonWidth = 150;
constexpr float kButtonHeight = 180;
constexpr float kButtonGap = 20;
constexpr int kTiles = 6;

}  // namespace

GHorse::GHorse() : ReflexGame("GHorse", INIT_WAIT_TIME) {
  _ground = add_new_child<HorseGround>();
  _ground->add_tiles(kTiles);
  _horse = add_new_child<Horse>();
  _horse->set_scale({kHorseScale, kHorseScale});
  _time_bar = gui_style::place_top_centre(add_new_child<TimeBar>("TimeBar"), -kBarWidth / 2,
                                          kBarTop, kBarWidth, kBarHeight);
  _time_bar->set_show_percentage(false);
  _time_bar->set_value(0);
  // Four buttons and three gaps: 4 * 150 + 3 * 20 = 660, so the left edges lie at -330, -160, 10
  // and 180 from the centre.
  const float row =
      HorseRules::BUTTON_COUNT * kButtonWidth + (HorseRules::BUTTON_COUNT - 1) * kButtonGap;
  for (int i = 0; i < HorseRules::BUTTON_COUNT; ++i) {
    HorseButton* b = add_new_child<HorseButton>("HorseButton" + std::to_string(i));
    gui_style::place_top_centre(b, -row / 2 + float(i) * (kButtonWidth + kButtonGap), kButtonTop,
                                kButtonWidth, kButtonHeight);
    b->set_mouse_filter(engine::Control::kMouseFilterStop);
    b->set_action_mode(engine::BaseButton::ActionMode::kPress);
    _buttons[size_t(i)] = b;
  }
}

GHorse::~GHorse() {
  cancel_tasks();
}

void GHorse::_ready() {
  ReflexGame::_ready();
  set_process(false);
  // The ground shares the game's generator, so a wrapping tile takes a number from the same
  // sequence as the queue. Swapping `_ground->advance()` and `move_on` would change the targets a
  // seed gives.
  _ground->set_random(&random());
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const float w = vp ? vp->get_visible_rect().size.x : engine::Viewport::kDesignSize.x;
  _horse->set_position({w / 2, kHorseY});
  // Tiles are centred: the node sits half a tile in, so a tile's x is its left edge.
  _ground->set_position(
      {HorseGround::TILE_WIDTH / 2 + (w - engine::Viewport::kDesignSize.x) / 2, kGroundY});
  for (int i = 0; i < HorseRules::BUTTON_COUNT; ++i)
    _buttons[size_t(i)]->pressed.connect(this, [this, i] { advance(i); });
  _show_queue();
}

engine::Ref<engine::AudioStream> GHorse::current_sound() const {
  if (_audio_sequence.empty()) return nullptr;
  // The tune is a public field and may become shorter than the index allows, so the index is
  // capped at the last sound.
  return _audio_sequence[std::min(_audio_index, _audio_sequence.size() - 1)];
}

void GHorse::advance(int index) {
  if (index < 0 || index >= HorseRules::BUTTON_COUNT) return;
  if (state() != State::STARTED) return;
  if (engine::Ref<engine::AudioStream> sound = current_sound())
    if (SfxManager* sfx = SfxManager::instance()) sfx->play_audio(sound);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  // The sound and vibration come before this test, so a wrong press is heard too, but it leaves
  // the tune's position alone.
  if (!_buttons[size_t(index)]->is_lit()) {
    _fail();
    return;
  }
  _audio_index = HorseRules::next_audio_index(_audio_index, _audio_sequence.size());
  _horse->advance();
  _ground->advance();
  HorseRules::move_on(_queue, random());
  _show_queue();
  _succeed(1);
}

void GHorse::_show_queue() {
  const HorseRules::Hints hints = HorseRules::hints(_queue);
  for (size_t i = 0; i < _buttons.size(); ++i) _buttons[i]->set_hint(hints[i]);
}

void GHorse::_update_bar() {
  // The floor keeps the bar's maximum above zero when `wait_time` is zero.
  _time_bar->set_max(std::max(wait_time, 1e-6));
  _time_bar->set_value(time_left());
}

void GHorse::_run(bool running) {
  set_process(running);
  // Refreshed here as well, because with processing off no later frame would do it.
  _update_bar();
}

void GHorse::_process(double) {
  _update_bar();
}

Task<> GHorse::_do_start_async(Dictionary data) {
  _begin(data);
  _queue = HorseRules::first_targets(random());
  _show_queue();
  _audio_index = 0;
  _horse->reset();
  _run(true);
  co_return;
}

Task<> GHorse::_do_stop_async(Dictionary data) {
  _run(false);
  co_await ReflexGame::_do_stop_async(std::move(data));
}

Task<> GHorse::_do_revive_async(Dictionary) {
  _run(true);
  co_return;
}

Task<> GHorse::_do_restart_async(Dictionary data) {
  co_await ReflexGame::_do_restart_async(std::move(data));
  // Comes after the awaited base restart, so processing ends switched off whatever that did.
  _run(false);
}

}  // namespace app

#include "game/g_step_up/g_step_up.h"

#include "engine/scene2d/viewport.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GStepUp::GStepUp() : ReflexGame("GStepUp", INIT_WAIT_TIME) {
  _world = add_new_child<engine::Node2D>("World");
  _camera = _world->add_new_child<engine::Camera2D>("Camera2D");
  // Ready before the staircase, which reads its size.
  _player = _world->add_new_child<SuPlayer>();
  _brick_set = _world->add_new_child<SuBrickSet>();
  _player->camera = _camera;
  _player->brick_set = _brick_set;
  _brick_set->player = _player;
  _brick_set->camera = _camera;
}

GStepUp::~GStepUp() {
  cancel_tasks();
}

void GStepUp::_enter_tree() {
  ReflexGame::_enter_tree();
  _brick_set->set_random(&random());
  // The camera never moves and shows the world as the screen: the world's origin is the
  // player's place, and the camera sits at the middle of the visible rect.
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Rect2 rect =
      vp ? vp->get_visible_rect() : engine::Rect2({0, 0}, engine::Viewport::kDesignSize);
  _world->set_position({rect.position.x + rect.size.x / 2, rect.position.y + PLAYER_Y});
  _camera->set_position({0, rect.size.y / 2 - PLAYER_Y});
}

void GStepUp::_ready() {
  ReflexGame::_ready();
  // Until the first game the player waits below the screen and rises at the start.
  _player->set_position({0, _player->fallen_y()});
}

void GStepUp::advance(SuRules::Side side) {
  if (state() != State::STARTED) return;
  if (_requests.push(side)) _work_queue_async().detach();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
}

bool GStepUp::_may_step(uint64_t serial) const {
  const State s = state();
  return serial == run_serial() && (s == State::STARTED || s == State::PAUSED);
}

Task<> GStepUp::_work_queue_async() {
  const uint64_t serial = run_serial();
  while (!_requests.empty()) {
    if (!_may_step(serial)) break;
    const SuRules::Side side = _requests.front();
    _shrink();
    _restart_countdown();
    _player->advance_async(side, advance_time).detach();
    const bool landed = co_await _brick_set->advance_async(side, advance_time);
    // A stop or a restart during the step: it scores nothing and nothing follows.
    if (!_may_step(serial)) break;
    if (!landed) {
      _requests.clear();
      _fail();
      co_return;
    }
    _set_score(score + 1);
    _requests.pop();
  }
  // A later run owns the queue now.
  if (serial == run_serial()) _requests.clear();
}

Task<> GStepUp::_stand_up_async() {
  _player->rise_async(reset_time).detach();
  co_await _brick_set->reset_async(reset_time);
}

Task<> GStepUp::_do_start_async(Dictionary data) {
  _begin(data);
  _requests.clear();
  co_await _stand_up_async();
}

Task<> GStepUp::_do_stop_async(Dictionary data) {
  co_await ReflexGame::_do_stop_async(std::move(data));
  co_await _player->fall_async(reset_time);
}

Task<> GStepUp::_do_revive_async(Dictionary) {
  _requests.clear();
  co_await _stand_up_async();
}

Task<> GStepUp::_do_restart_async(Dictionary data) {
  co_await ReflexGame::_do_restart_async(std::move(data));
  _requests.clear();
  co_await _player->fall_async(reset_time);
}

}  // namespace app

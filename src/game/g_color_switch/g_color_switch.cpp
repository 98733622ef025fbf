/*
 * Connects the ball, the camera and the level generator into one playable run. Signals from the
 * generator and the ball lead to scoring or to _lose, which starts the stop coroutine; the start,
 * stop, revive and restart coroutines freeze or release the ball and switch the camera's physics
 * step on and off with it. The components are weak references, so they are fetched and tested at
 * each use, and again after a wait.
 */
#include "game/g_color_switch/g_color_switch.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GColorSwitch::GColorSwitch() {
  set_name("GColorSwitch");
}

GColorSwitch::~GColorSwitch() {
  // Cancelled while this class's members still exist, because the coroutines use them.
  cancel_tasks();
}

void GColorSwitch::_ready() {
  Game::_ready();
  set_physics_process(false);
  CsPlayer* p = _player.get();
  CsLevelGenerator* g = _level_generator.get();
  if (!p || !g || !_camera.get()) {
    engine::log_error("GColorSwitch is not set up.");
    return;
  }
  p->set_freeze(true);
  p->screen_exited.connect(this, [this] { _on_screen_exited(); });
  g->switcher_triggered.connect(this, [this](CsSwitcher* s) { _on_switcher(s); });
  g->sensor_triggered.connect(this, [this] { _lose(); });
}

void GColorSwitch::set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GColorSwitch::set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

void GColorSwitch::jump() {
  if (CsPlayer* p = _player.get()) p->jump();
}

void GColorSwitch::_physics_process(double) {
  CsPlayer* p = _player.get();
  engine::Camera2D* c = _camera.get();
  // The game node runs while paused; the camera stays with the world.
  if (!p || !c || (get_tree() && get_tree()->is_paused())) return;
  const auto y = cs_rules::camera_step(c->get_position().y, _camera_height, p->get_position().y);
  if (!y) return;
  c->set_position({c->get_position().x, *y});
  _camera_height = *y;
}

void GColorSwitch::_on_switcher(CsSwitcher* s) {
  // Contacts outside a running game neither score nor recolour the ball.
  if (state() != State::STARTED) return;
  if (s->external) _checkpoint = s->get_position().y;
  set_score(_score + 1);
  if (CsPlayer* p = _player.get()) p->set_color(s->get_color());
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  _burst(s->get_global_position(), s->get_color());
}

void GColorSwitch::_on_screen_exited() {
  CsPlayer* p = _player.get();
  engine::Camera2D* c = _camera.get();
  // The signal does not say which edge was crossed. With the camera at -500, a ball leaving at 140
  // loses, while one leaving at -1140 plays on.
  if (p && c && cs_rules::fell_out(p->get_position().y, c->get_position().y)) _lose();
}

void GColorSwitch::_lose() {
  if (state() != State::STARTED) return;
  // The highscore passed on is the one from before this run's result, since _do_stop_async raises
  // it later.
  stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
}

void GColorSwitch::_burst(engine::Vector2 at, engine::Color color) {
  // Hung beside the generator, because the switcher is about to free itself and the ball gets
  // hidden.
  engine::Node* parent = _level_generator.get() ? _level_generator->get_parent() : nullptr;
  if (parent) _bursts.fire(this, parent, at, color);
}

// The recorded height moves with the camera. If it kept the old peak, the camera would not follow
// after a revive until the ball had climbed past that peak again.
void GColorSwitch::_place(float y) {
  _camera_height = y;
  if (engine::Camera2D* c = _camera.get()) c->set_position({c->get_position().x, y});
  if (CsPlayer* p = _player.get()) {
    p->set_linear_velocity({0, 0});
    p->set_position({p->get_position().x, y});
  }
}

Dictionary GColorSwitch::_get_default_record() {
  return Dictionary{{Mode::NORMAL->name, 0}, {Mode::ENDLESS->name, 0}};
}

Dictionary GColorSwitch::_get_reward(const Dictionary& data) {
  const cs_rules::Reward r = cs_rules::reward_for(data.get("score", 0).as_int(0));
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

Task<> GColorSwitch::_do_start_async(Dictionary data) {
  set_physics_process(false);
  const engine::Ref<Mode> m = data.get("mode").as_object<Mode>();
  // Any other mode is played as NORMAL, so the record key is always one of the two defaults.
  _mode = m == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
  set_score(0);
  set_highscore(record.get(_mode->name, 0).as_int(0));
  CsPlayer* p = _player.get();
  CsLevelGenerator* g = _level_generator.get();
  if (!p || !g) co_return;
  // Hidden and frozen while the column is rebuilt, so the ball neither shows nor falls before the
  // frame wait below is over.
  p->set_freeze(true);
  p->set_visible(false);
  g->reset();
  _checkpoint = 0;
  _place(0);
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  // Fetched again because the ball may have been freed during the wait.
  if (!(p = _player.get())) co_return;
  p->set_visible(true);
  p->reset_color();
  p->set_freeze(false);
  set_physics_process(true);
}

Task<> GColorSwitch::_do_stop_async(Dictionary data) {
  set_physics_process(false);
  if (CsPlayer* p = _player.get()) {
    _burst(p->get_global_position(), p->get_color());
    p->set_visible(false);
    p->set_linear_velocity({0, 0});
    p->set_freeze(true);
  }
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // Equalling the highscore saves nothing.
  if (s > _highscore) {
    set_highscore(s);
    record[_mode->name] = s;
    _save_record();
  }
  co_return;
}

Task<> GColorSwitch::_do_revive_async(Dictionary) {
  // Only the position and speed are reset; the score and the ball's colour carry on. The ball
  // stays frozen through one physics frame at its new place before it is released.
  _place(_checkpoint);
  if (engine::SceneTree* tree = get_tree()) co_await tree->physics_frame;
  CsPlayer* p = _player.get();
  if (!p) co_return;
  p->set_visible(true);
  p->set_linear_velocity({0, 0});
  p->set_freeze(false);
  set_physics_process(true);
}

Task<> GColorSwitch::_do_restart_async(Dictionary) {
  // Only halts the run; the score, column and checkpoint are reset in _do_start_async.
  if (CsPlayer* p = _player.get()) {
    p->set_linear_velocity({0, 0});
    p->set_freeze(true);
  }
  set_physics_process(false);
  co_return;
}

void GColorSwitch::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The generator gets a plain pointer below, so this reference is what keeps the palette alive
  // for it.
  _palette = palette;
  if (CsPlayer* p = _player.get()) p->apply_palette(palette);
  if (CsLevelGenerator* g = _level_generator.get()) g->apply_palette(palette.get());
}

}  // namespace app

/*
 * Runs a round as a cycle of hooks: start sets the mode, scores and bricks, then releases the
 * ball; stop freezes it and saves a beaten best; revive releases it again with the score kept.
 * Physics processing is on only between a release and the next stop or restart. While it is on,
 * elapsed time and first contacts with bricks both feed set_score, whose signal carries the new
 * value out.
 */
#include "game/g_fall_down/g_fall_down.h"

#include "engine/scene2d/viewport.h"
#include "game/score_reward.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GFallDown::GFallDown() {
  set_name("GFallDown");
  _world = add_new_child<engine::Node2D>("World");
  _world->set_position(ORIGIN);
  _brick_set = _world->add_new_child<FdBrickSet>();
  // The top brick starts under the ball, which lands on it.
  _brick_set->set_position({0, FdPlayer::RADIUS + FdBrick::HEIGHT / 2 + 24});
  _player = _world->add_new_child<FdPlayer>();
}

GFallDown::~GFallDown() {
  cancel_tasks();
}

void GFallDown::_ready() {
  Game::_ready();
  if (const engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _brick_set->spread = vp->get_visible_size().x;
  _set_physics(false);
  _hide_player();
  // Forgetting a brick that has left the screen lets the same object score again when it is next
  // touched.
  for (FdBrick* b : _brick_set->bricks())
    b->screen_exited.connect(this, [this, b] { _touched.erase(b); });
  // The dictionary is filled before the stop task runs, so its highscore is the one that stood
  // during the round.
  _player->screen_exited.connect(this, [this] {
    if (state() == State::STARTED)
      stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
  });
  _player->body_shape_entered.connect(this, [this](uint64_t, engine::CollisionObject2D* body,
                                                   int shape, int) { _on_touch(body, shape); });
}

void GFallDown::set_score(double score) {
  _score = score;
  score_updated.emit(score);
}

void GFallDown::set_highscore(double highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

void GFallDown::_set_physics(bool on) {
  set_physics_process(on);
  _brick_set->set_physics_process(on);
}

void GFallDown::_hide_player() {
  _player->set_freeze(true);
  _player->hide();
}

// Shared by start and revive, so after a revive bricks touched earlier can score again. The ball
// is reset while still frozen, and stepping resumes last.
void GFallDown::_release_player() {
  _touched.clear();
  player_direction = 0;
  _player->show();
  _player->reset();
  _player->set_freeze(false);
  _set_physics(true);
}

void GFallDown::_physics_process(double delta) {
  if (state() != State::STARTED) return;
  // Delta is in seconds: 60 steps of 1/60 add one point.
  set_score(_score + delta);
  const engine::Vector2 v = _player->get_linear_velocity();
  // Only x is replaced, so the fall speed survives; direction -1 at speed 400 gives x = -400.
  _player->set_linear_velocity({float(player_direction * speed), v.y});
}

void GFallDown::_on_touch(engine::CollisionObject2D* body, int shape_index) {
  if (body != _brick_set || state() != State::STARTED) return;
  FdBrick* brick = _brick_set->brick_at(shape_index);
  // A failed insert means the brick has already scored, so bouncing on it adds nothing.
  if (!brick || !_touched.insert(brick).second) return;
  brick->hit();
  set_score(_score + 1);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  _particles.fire(this, _world, _player->get_position(), _burst_color);
}

void GFallDown::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  for (FdBrick* b : _brick_set->bricks()) b->apply_palette(palette);
  _player->set_color(palette->color_2);
  _burst_color = palette->color_2;
}

Dictionary GFallDown::_get_default_record() {
  return fd::default_record();
}

Dictionary GFallDown::_get_reward(const Dictionary& data) {
  return score_reward(data.get("score", 0).as_float(0)).to_dictionary();
}

Task<> GFallDown::_do_start_async(Dictionary data) {
  _mode = fd::mode_of(data);
  _brick_set->mode = _mode;
  // Cleared here and not in the release, which a revive also goes through.
  set_score(0);
  set_highscore(fd::best_of(record, _mode));
  co_await _brick_set->reset_async(true);
  _release_player();
}

Task<> GFallDown::_do_stop_async(Dictionary) {
  _set_physics(false);
  _hide_player();
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // An equal score is not a new best and saves nothing.
  if (_score > _highscore) {
    set_highscore(_score);
    fd::set_best(record, _mode, _score);
    _save_record();
  }
  co_return;
}

Task<> GFallDown::_do_revive_async(Dictionary) {
  co_await _brick_set->reset_async(false);
  _release_player();
}

Task<> GFallDown::_do_restart_async(Dictionary) {
  _set_physics(false);
  _hide_player();
  co_return;
}

}  // namespace app

/*
 * Runs a round from the player's signals and the frame callbacks: a take-off stores the index of
 * the pillar left, the landing compares it with the pillar reached and adds to the score, and a
 * deep fall ends the round. The start, stop, revive and restart tasks switch two gates: _run()
 * turns frame work on or off, and _started decides whether jumps and landings count. _jump_index
 * and _last_scoring_x carry state from one landing to the next, so start and revive set both
 * before they open the gates.
 */
#include "game/g_bounce/g_bounce.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "game/g_bounce/bounce_rules.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;
using engine::Vector2;

namespace {

void pop() {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
}

}  // namespace

GBounce::GBounce() {
  set_name("GBounce");
}

GBounce::~GBounce() {
  // _do_start_async waits a frame and then writes members, so pending tasks are cancelled before
  // those members go.
  cancel_tasks();
}

void GBounce::_ready() {
  Game::_ready();
  _run(false);
  BouncePlayer* p = _player.get();
  if (!p || !_pillar_manager.get()) {
    engine::log_error("GBounce is not set up.");
    return;
  }
  _update_camera_offset();
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _resize_connection = vp->size_changed.connect(this, [this] { _update_camera_offset(); });
  p->jumped.connect(this, [this] { _on_jumped(); });
  p->grounded.connect(this, [this] { _on_grounded(); });
  p->died.connect(this, [this] { _on_died(); });
  // After the step, so the camera is where the player has just moved to.
  get_tree()->physics_frame.connect(this, [this] { _follow_player(); });
}

void GBounce::_exit_tree() {
  // _resize_connection is 0 when _ready made no connection, and it goes back to 0 so that a second
  // exit disconnects nothing.
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _resize_connection)
    vp->size_changed.disconnect(_resize_connection);
  _resize_connection = 0;
  Game::_exit_tree();
}

// The value is stored before the signal, so a listener that calls get_score() sees the new one. An
// unchanged score is signalled too.
void GBounce::set_score(int64_t score) {
  _score = score;
  score_updated.emit(score);
}

void GBounce::set_highscore(int64_t highscore) {
  _highscore = highscore;
  highscore_updated.emit(highscore);
}

Vector2 GBounce::_visible_size() const {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  return vp ? vp->get_visible_size()
            : Vector2{bounce_rules::NO_VIEWPORT_WIDTH, bounce_rules::NO_VIEWPORT_HEIGHT};
}

void GBounce::_update_camera_offset() {
  // With the default ratio, a view of 400 by 800 gives an offset of (100, -280).
  if (engine::Camera2D* c = _camera.get()) c->set_offset(_visible_size() * camera_offset_ratio);
}

void GBounce::_camera_on_player() {
  engine::Camera2D* c = _camera.get();
  BouncePlayer* p = _player.get();
  if (c && p) c->set_position(p->get_position());
}

void GBounce::_run(bool on) {
  set_process(on);
  set_physics_process(on);
}

void GBounce::_process(double delta) {
  BouncePlayer* p = _player.get();
  PillarManager* pillars = _pillar_manager.get();
  if (!p || !pillars) return;
  const Vector2 screen = _visible_size();
  if (p->get_state() == BouncePlayer::State::JUMPING)
    pillars->scroll(delta, p->get_position().x, screen.x);
  // y grows downwards. Once the state is DEAD, die() is not called again however far the player
  // falls.
  if (p->get_state() != BouncePlayer::State::DEAD &&
      p->get_position().y > screen.y + bounce_rules::DEATH_DEPTH)
    p->die();
}

void GBounce::_follow_player() {
  // The tree's signal also arrives while the game is stopped, hence this test. Only x follows the
  // player, so hops do not move the view up and down.
  if (!is_physics_processing()) return;
  engine::Camera2D* c = _camera.get();
  BouncePlayer* p = _player.get();
  if (c && p) c->set_position({p->get_position().x, c->get_position().y});
}

void GBounce::_on_jumped() {
  if (!_started) return;
  BouncePlayer* p = _player.get();
  PillarManager* pillars = _pillar_manager.get();
  BouncePillar* from = pillars ? pillars->get_nearest_pillar(p->get_position().x) : nullptr;
  // -1 means no known take-off pillar, and _on_grounded then passes false to combo_of. The index
  // is kept rather than the pillar, because scroll() can recycle and renumber a pillar in mid-air.
  _jump_index = from ? from->absolute_index : -1;
  pop();
}

void GBounce::_on_grounded() {
  if (!_started) return;
  pop();
  BouncePlayer* p = _player.get();
  PillarManager* pillars = _pillar_manager.get();
  const float x = p->get_position().x;
  BouncePillar* to = pillars ? pillars->get_nearest_pillar(x) : nullptr;
  const int combo = bounce_rules::combo_of(to != nullptr && _jump_index >= 0, _jump_index,
                                           to ? to->absolute_index : -1);
  int distance = 0, quick = 0;
  // Without a positive combo there are no bonuses and _last_scoring_x stays put, so the next
  // scoring landing measures its distance from the older mark.
  if (combo > 0) {
    distance = bounce_rules::distance_bonus(x, _last_scoring_x);
    _last_scoring_x = x;
    quick = bounce_rules::quick_bonus(p->get_quick_interval());
  }
  // A combo of 2 is worth 10 × 4 = 40 points; with a distance bonus of 5 and a quick bonus of 3
  // the score rises by 48.
  const int64_t points = bounce_rules::combo_points(combo);
  const int64_t added = points + distance + quick;
  set_score(_score + added);
  engine::log_info("jump combo=%d combo_score=%d quick=%d dist=%d total_added=%d score=%d", combo,
                   int(points), quick, distance, int(added), int(_score));
  combo_updated.emit(combo);
}

void GBounce::_on_died() {
  // A death outside a started round ends nothing. The handler cannot wait for the stop task, so
  // the task is detached.
  if (state() != State::STARTED) return;
  stop_async(Dictionary{{"score", _score}, {"highscore", _highscore}}).detach();
}

Dictionary GBounce::_get_default_record() {
  return Dictionary{
      {Difficulty::EASY->name, 0}, {Difficulty::MODERATE->name, 0}, {Difficulty::HARD->name, 0}};
}

Dictionary GBounce::_get_reward(const Dictionary& data) {
  const bounce_rules::Reward r =
      bounce_rules::reward_for(_difficulty->value, data.get("score", 0).as_int(0));
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

Task<> GBounce::_do_start_async(Dictionary data) {
  _run(false);
  _started = false;
  engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
  _difficulty = d ? d : Difficulty::MODERATE;
  set_score(0);
  set_highscore(record.get(_difficulty->name, 0).as_int(0));
  BouncePlayer* p = _player.get();
  PillarManager* pillars = _pillar_manager.get();
  if (!p || !pillars) co_return;
  p->restart();
  p->set_position({bounce_rules::START_X, bounce_rules::start_y(_visible_size().y)});
  _last_scoring_x = p->get_position().x;
  _jump_index = -1;
  const bounce_rules::PillarRanges r = bounce_rules::ranges_for(_difficulty->value);
  // The row's y is the player's bottom edge: a player at y 600 and 40 high gives 620.
  // _do_revive_async does the reverse.
  pillars->reset(p->get_position().y + p->_size.y / 2, PillarManager::DEFAULT_COUNT, r.width.min,
                 r.width.max, r.gap.min, r.gap.max);
  _camera_on_player();
  // Both gates stay shut through this frame, so a landing on the freshly placed pillar adds no
  // score.
  if (engine::SceneTree* tree = get_tree()) co_await tree->process_frame;
  _started = true;
  _run(true);
}

Task<> GBounce::_do_stop_async(Dictionary data) {
  _run(false);
  _started = false;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  const int64_t s = data.get("score", 0).as_int(0);
  // Only a strictly higher score is written; equalling the record saves nothing.
  if (s > _highscore) {
    set_highscore(s);
    record[_difficulty->name] = s;
    _save_record();
  }
  co_return;
}

Task<> GBounce::_do_revive_async(Dictionary) {
  BouncePlayer* p = _player.get();
  PillarManager* pillars = _pillar_manager.get();
  if (!p || !pillars) co_return;
  // Taken before the player is restarted and moved, since the pillar is looked up from the place
  // of the fall.
  const float fell_at = p->get_position().x;
  p->restart();
  BouncePillar* pillar = pillars->get_nearest_pillar(fell_at);
  const float x = pillar ? pillar->get_position().x : fell_at;
  p->set_position({x, pillars->get_spawn_y() - p->_size.y / 2});
  // The shift from the fall to the pillar must not count as distance at the next scoring landing.
  // The score itself is left as it was.
  _last_scoring_x = x;
  _jump_index = -1;
  _camera_on_player();
  _started = true;
  _run(true);
  co_return;
}

Task<> GBounce::_do_restart_async(Dictionary) {
  _started = false;
  if (BouncePlayer* p = _player.get()) p->restart();
  _camera_on_player();
  _run(false);
  co_return;
}

void GBounce::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (BouncePlayer* p = _player.get()) p->apply_palette(palette);
  if (PillarManager* pillars = _pillar_manager.get()) pillars->set_color(palette->color_4);
}

}  // namespace app

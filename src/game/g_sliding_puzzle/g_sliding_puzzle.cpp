/*
 * Turns the board's signals into a battle. Each combo_made starts a flight that adds its damage to
 * _damage on landing, and the board's move_completed then spends the sum on the enemy, the score
 * and the countdown. Drag signals switch the countdown on and off. Starting, stopping and reviving
 * go through the _do_*_async overrides, and _scope holds the flights so that a new start can drop
 * them. Flights have to land before the move completes, or their damage counts for the next move.
 */
#include "game/g_sliding_puzzle/g_sliding_puzzle.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/control.h"
#include "engine/util/tween.h"
#include "game/g_sliding_puzzle/sp_board.h"
#include "game/g_sliding_puzzle/sp_enemy.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;
using engine::TaskScope;
using engine::Vector2;

namespace {

// Lets the TweenManager adjust a time when there is one. The result may be 0, which _flight()
// treats as no wait.
double duration(double seconds) {
  TweenManager* tm = TweenManager::instance();
  return tm ? tm->duration_of(seconds) : seconds;
}

}  // namespace

GSlidingPuzzle::GSlidingPuzzle()
    : _own_random(RandomManager::system_seed()),
      _particles(PARTICLE_POOL_SIZE, [] { return std::make_unique<SpHitParticle>(); }) {
  set_name("GSlidingPuzzle");
  const Palette defaults;
  // Filled from a default palette so that get_color() works before apply_palette() has run. The
  // stops lie 0.2 apart, so an element mapped to 0.3 falls midway between color_1 and color_2.
  _ramp = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f},
      std::vector<engine::Color>{defaults.icon_color, defaults.color_1, defaults.color_2,
                                 defaults.color_3, defaults.color_4, defaults.background_color});
  _icon_color = defaults.icon_color;
  _particles.prewarm(PARTICLE_POOL_SIZE);
  set_process(false);
}

GSlidingPuzzle::~GSlidingPuzzle() {
  // A waiting flight holds a raw pointer to this game and must not resume once it is gone.
  _scope.cancel();
  cancel_tasks();
}

void GSlidingPuzzle::_ready() {
  Game::_ready();
  if (!board || !enemy_container) {
    engine::log_error("GSlidingPuzzle is not set up.");
    return;
  }
  _connect_board();
}

void GSlidingPuzzle::_connect_board() {
  SpBoard* b = board.get();
  // Both _ready() and each start call this; connecting twice would count every combo and move
  // double.
  if (!b || _connected) return;
  _connected = true;
  // The board asks these when it makes an orb, so they have to be set before it is filled, or the
  // orbs come out white and without pictures.
  b->color_of = [this](SpElement e) { return get_color(e); };
  b->texture_of = [this](SpElement e) { return get_texture(e); };
  b->icon_color = _icon_color;
  b->drag_started.connect(this, [this] { _on_drag_started(); });
  b->drag_stopped.connect(this, [this] { _on_drag_stopped(); });
  b->combo_made.connect(this, [this](const std::vector<SpOrb*>& orbs) { _on_combo_made(orbs); });
  b->move_completed.connect(this, [this](int init) { _on_move_completed(init); });
}

void GSlidingPuzzle::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // Same order as the stops in the constructor, since only the colours are replaced and the
  // offsets stay.
  const engine::Color stops[] = {palette->icon_color, palette->color_1, palette->color_2,
                                 palette->color_3,    palette->color_4, palette->background_color};
  for (int i = 0; i < 6; ++i) _ramp->set_color(i, stops[i]);
  _icon_color = palette->icon_color;
  if (SpBoard* b = board.get()) {
    b->icon_color = _icon_color;
    // Orbs and enemy keep the colour they were last given, so a changed ramp has to be pushed to
    // them.
    b->refresh_looks();
  }
  if (_enemy) _enemy->set_look(get_color(_enemy->element), get_texture(_enemy->element));
}

engine::Color GSlidingPuzzle::get_color(Element element) const {
  return _ramp->sample(COLOR_MAP[size_t(element)]);
}

engine::Ref<engine::Texture> GSlidingPuzzle::get_texture(Element element) const {
  return pictures[size_t(element)];
}

Vector2 GSlidingPuzzle::get_enemy_position() const {
  engine::Control* c = enemy_container.get();
  if (!c) return {};
  const engine::Rect2 r = c->get_global_rect();
  return r.position + r.size / 2;
}

engine::Ref<SpSnapshot> GSlidingPuzzle::create_snapshot() const {
  auto s = engine::make_ref<SpSnapshot>();
  s->score = _score;
  s->countdown = _countdown;
  // Stored as the number of enemies beaten: the third enemy saves 2, and a start from the snapshot
  // adds the 1 back. Damage, combo and bank of an unfinished move are not saved.
  s->enemy_num = std::max<int64_t>(0, _enemy_num - 1);
  if (_enemy) {
    s->enemy_element = _enemy->element;
    s->enemy_hp = _enemy->hp;
  }
  if (SpBoard* b = board.get()) s->board = b->get_snapshot();
  return s;
}

Dictionary GSlidingPuzzle::_get_default_record() {
  return Dictionary{{SCORE, 0}};
}

Dictionary GSlidingPuzzle::_get_reward(const Dictionary& data) {
  const int64_t coins = SpRules::reward_coins(data.get("score", 0).as_int(0));
  // The pulls follow from the coins, not directly from the score.
  return Dictionary{{"coin", coins}, {"tcg", SpRules::reward_pulls(coins)}};
}

// --- setters that report -------------------------------------------------------------------------

void GSlidingPuzzle::_set_score(int64_t v) {
  // Stored before the signal, here and in the setters below, so a listener that reads the getter
  // sees the new value.
  _score = v;
  score_updated.emit(v);
}
void GSlidingPuzzle::_set_highscore(int64_t v) {
  _highscore = v;
  highscore_updated.emit(v);
}
void GSlidingPuzzle::_set_countdown(double v) {
  _countdown = v;
  countdown_updated.emit(v);
}
void GSlidingPuzzle::_set_damage(int64_t v) {
  _damage = v;
  damage_updated.emit(v);
}
void GSlidingPuzzle::_set_combo(int v) {
  _combo = v;
  combo_updated.emit(v);
}

Dictionary GSlidingPuzzle::_stop_data() const {
  return Dictionary{{"score", _score}, {"highscore", _highscore}};
}

// --- the countdown -------------------------------------------------------------------------------

void GSlidingPuzzle::_on_drag_started() {
  // Switched on before the check below, because end_drag() emits drag_stopped at once and
  // _on_drag_stopped() has to have the last word. The other way round the countdown would run on
  // with no orb held.
  _counting = true;
  set_process(true);
  // A game that is over takes no more drags.
  if (state() != State::STARTED || _countdown <= 0) {
    if (SpBoard* b = board.get()) b->end_drag();
  }
}

// After a swap nothing is decided here: the move still has to play out, and its TIME combos can
// lift a spent countdown above 0 again.
void GSlidingPuzzle::_on_drag_stopped() {
  _counting = false;
  set_process(false);
  SpBoard* b = board.get();
  // The countdown ran out on a drag that swapped nothing: no move ends it, so this release does.
  if (b && !b->has_swapped() && _countdown <= 0 && state() == State::STARTED) _finish();
}

void GSlidingPuzzle::_process(double delta) {
  if (!_counting) return;
  _set_countdown(_countdown - delta);
  if (_countdown <= 0) {
    // Ends in _on_drag_stopped(), which turns the counting off. The countdown may sit slightly
    // below 0 until then: 0.010 s left minus a frame of 0.016 s gives -0.006.
    if (SpBoard* b = board.get()) b->end_drag();
  }
}

void GSlidingPuzzle::_finish() {
  // Removes the small negative rest before listeners and the stop see it.
  _set_countdown(0);
  stop_async(_stop_data()).detach();
  move_completed.emit();
}

// --- combos and moves ----------------------------------------------------------------------------

void GSlidingPuzzle::_on_combo_made(const std::vector<SpOrb*>& orbs) {
  if (orbs.empty()) return;
  // Raised first, so the pitch below already counts this combo: the first one of a move plays at
  // pop_pitch(1).
  _set_combo(_combo + 1);
  _last_pop_pitch = SpRules::pop_pitch(_combo);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop", float(_last_pop_pitch));
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  const SpElement element = orbs.front()->element;
  // With no enemy, TIME stands in as the opposing element.
  const SpElement enemy = _enemy ? _enemy->element : SpElement::TIME;
  int reinforced = 0;
  for (SpOrb* o : orbs) reinforced += o->is_reinforced() ? 1 : 0;
  const int64_t dmg = SpRules::combo_damage(int(orbs.size()), reinforced, element, enemy, tuning);
  // TIME combos count twice over: as damage like the others, and in the bank that
  // countdown_after_move() receives. The bank grows at once, without waiting for the flight.
  if (element == SpElement::TIME) _bank += dmg;
  _last_particle_scale = SpRules::beats(element, enemy) ? 5.0f : 1.0f;
  std::vector<SpHitParticle*> flying;
  if (engine::Control* layer = effect_layer.get()) {
    // Orb positions are global while the particle's is relative to the layer, so the layer's
    // origin is taken off. Half an orb leads to its centre, and the radius back to the particle's
    // top left corner.
    const Vector2 origin = layer->get_global_position();
    for (SpOrb* o : orbs) {
      SpHitParticle* p = layer->add_child(_particles.acquire());
      p->color = o->get_color();
      p->set_scale({_last_particle_scale, _last_particle_scale});
      p->set_position(o->get_global_position() + Vector2(SpOrb::SIZE, SpOrb::SIZE) / 2 - origin -
                      Vector2(SpHitParticle::RADIUS, SpHitParticle::RADIUS));
      p->show();
      p->queue_redraw();
      flying.push_back(p);
    }
  }
  // Started even with no effect layer: the list is then empty, but the damage still has to arrive.
  _flight(_scope, this, std::move(flying), dmg).detach();
}

Task<> GSlidingPuzzle::_flight(TaskScope&, GSlidingPuzzle* self,
                               std::vector<SpHitParticle*> particles, int64_t damage) {
  // Read once, so the tweens and the timer below use the same length.
  const double t = duration(self->tween_time);
  engine::Control* layer = self->effect_layer.get();
  if (layer && !particles.empty()) {
    const Vector2 target = self->get_enemy_position() - layer->get_global_position() -
                           Vector2(SpHitParticle::RADIUS, SpHitParticle::RADIUS);
    for (SpHitParticle* p : particles) {
      engine::Ref<engine::Tween> tw = p->create_tween();
      tw->tween_property(p, &engine::Control::get_position, &engine::Control::set_position, target,
                         t)
          .set_trans(engine::Transition::kCubic)
          .set_ease(engine::EaseType::kOut);
    }
  }
  if (t > 0) {
    if (engine::SceneTree* tree = self->get_tree()) co_await tree->create_timer(t, false);
  }
  // Looked up again because the layer may have gone during the wait. Its particles went with it,
  // so the null test has to come before p is touched.
  layer = self->effect_layer.get();
  for (SpHitParticle* p : particles) {
    if (!layer || p->get_parent() != layer) continue;
    std::unique_ptr<engine::Node> node = layer->remove_child(p);
    // The layer gives the particle back as a Node. That owner has to let go before the pool takes
    // the same object, or it would be deleted twice.
    node.release();
    self->_particles.release(std::unique_ptr<SpHitParticle>(p));
  }
  self->_set_damage(self->_damage + damage);
}

void GSlidingPuzzle::_on_move_completed(int init_combo) {
  // A move that was still playing out when the game stopped changes nothing.
  if (state() != State::STARTED) return;
  // Worked out once, so the enemy loses and the score gains the same amount. Damage beyond the
  // enemy's last hit points still scores but is not passed on to the next enemy.
  const int64_t move = SpRules::move_damage(_damage, _combo);
  if (_enemy) {
    _enemy->take_damage(move);
    enemy_hp_updated.emit(_enemy->hp);
  }
  _set_score(_score + move);
  // Needs the bank and combo of this move, so it comes before both are cleared.
  _set_countdown(SpRules::countdown_after_move(_countdown, init_combo, _bank, _combo, tuning));
  _bank = 0;
  if (_enemy && _enemy->hp <= 0) {
    if (SfxManager* sfx = SfxManager::instance()) sfx->play("shatter");
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
    // Raised before _change_enemy(), which caps and reports the hit points by the current number.
    ++_enemy_num;
    _last_drawn = SpRules::draw_enemy_element(*_random, _last_drawn);
    _change_enemy(_last_drawn, SpRules::enemy_max_hp(_enemy_num, tuning));
  }
  _set_damage(0);
  _set_combo(0);
  // Judged only now, after the bank had its chance to win time back.
  if (_countdown <= 0) stop_async(_stop_data()).detach();
  move_completed.emit();
}

void GSlidingPuzzle::_change_enemy(Element element, int64_t hp) {
  engine::Control* container = enemy_container.get();
  // Without a container the current enemy stays as it is.
  if (!container) return;
  const double t = duration(tween_time);
  if (SpEnemy* old = _enemy) {
    old->set_name("Leaving");
    engine::Ref<engine::Tween> tw = old->create_tween();
    tw->tween_property(old, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2(0, 0), t)
        .set_trans(engine::Transition::kCubic)
        .set_ease(engine::EaseType::kOut);
    // The old enemy frees itself after shrinking, so for a moment the container holds both while
    // _enemy already points to the new one.
    tw->tween_callback(old, &engine::Node::queue_free);
  }
  auto enemy = std::make_unique<SpEnemy>();
  enemy->element = element;
  // Cuts hit points from a snapshot that exceed what the current tuning allows. _enemy_num must
  // therefore be set before the call.
  enemy->hp = std::min(hp, SpRules::enemy_max_hp(_enemy_num, tuning));
  enemy->set_look(get_color(element), get_texture(element));
  const engine::Vector2 size = container->get_size();
  enemy->set_position((size - Vector2(SpEnemy::SIZE, SpEnemy::SIZE)) / 2);
  _enemy = container->add_child(std::move(enemy));
  // With the pivot in the middle the container grows from its centre instead of its top left
  // corner.
  container->set_pivot_offset(size / 2);
  container->set_scale({0, 0});
  engine::Ref<engine::Tween> tw = container->create_tween();
  tw->tween_property(container, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     Vector2(1, 1), t);
  enemy_refreshed.emit(_enemy->hp, SpRules::enemy_max_hp(_enemy_num, tuning));
}

// --- lifecycle -----------------------------------------------------------------------------------

Task<> GSlidingPuzzle::_do_start_async(Dictionary data) {
  // First of all, so no flight of the previous game adds its damage after the reset to 0 below.
  _scope.cancel();
  // Covers a board that was assigned after _ready(), and comes before the board is filled.
  _connect_board();
  _counting = false;
  set_process(false);
  _bank = 0;
  _set_damage(0);
  _set_combo(0);
  SpBoard* b = board.get();
  auto snapshot = data.get("snapshot").as_object<SpSnapshot>();
  if (snapshot) {
    _set_score(snapshot->score);
    _set_countdown(snapshot->countdown);
    if (b) b->load(snapshot->board);
    _enemy_num = snapshot->enemy_num + 1;
    _change_enemy(snapshot->enemy_element, snapshot->enemy_hp);
  } else {
    _set_score(0);
    _set_countdown(tuning.max_countdown);
    if (b) b->reset();
    _enemy_num = 1;
    _last_drawn = SpRules::draw_enemy_element(*_random, _last_drawn);
    _change_enemy(_last_drawn, SpRules::enemy_max_hp(1, tuning));
  }
  _set_highscore(record.get(SCORE, 0).as_int(0));
  co_return;
}

Task<> GSlidingPuzzle::_do_stop_async(Dictionary data) {
  _counting = false;
  set_process(false);
  _set_countdown(0);
  _set_damage(0);
  _set_combo(0);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("lost");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // The score comes from the data handed to the stop, not from _score; when it is missing it
  // counts as 0 and sets no record.
  const int64_t s = data.get("score", 0).as_int(0);
  // An equal score is no new record and saves nothing.
  if (s > _highscore) {
    _set_highscore(s);
    record[SCORE] = s;
    _save_record();
  }
  co_return;
}

Task<> GSlidingPuzzle::_do_revive_async(Dictionary) {
  // A limit of 30 s gives 15 s back. Score, enemy and board stay as they were.
  _set_countdown(tuning.max_countdown / 2);
  co_return;
}

}  // namespace app

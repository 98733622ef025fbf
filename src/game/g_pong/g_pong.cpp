/*
 * Runs a match by turning the signals of the ball and the bound into feedback, bursts and points.
 * A start picks the mode, the seats and the first side; continue_async() then sends the resting
 * ball off. When the ball leaves a side, it is stopped and the score setter adds the point, which
 * may stop the game. If the game goes on, the ball is reset and waits for the next
 * continue_async().
 */
#include "game/g_pong/g_pong.h"

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "game/g_pong/pong_player_utils.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {
// Either manager may be absent; the other one still gives its feedback.
void feedback(const char* sound, int strength) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(strength);
}
}  // namespace

// The bot starts on p2 because the person defaults to P1; a game against the bot assigns it again.
// The palette comes last, as apply_palette() dereferences both paddles.
GPong::GPong() : _own_random(RandomManager::system_seed()) {
  set_name("GPong");
  _court = add_new_child<engine::Node2D>("Court");
  bound = _court->add_new_child<PongBound>("PongBound");
  p1 = _court->add_new_child<PongPlayer>("P1");
  p2 = _court->add_new_child<PongPlayer>("P2");
  ball = _court->add_new_child<PongBall>("PongBall");
  bot = add_new_child<PongBot>("PongBot");
  bot->ball = engine::Weak<PongBall>(ball);
  bot->player = engine::Weak<PongPlayer>(p2);
  apply_palette(engine::make_ref<Palette>());
}

GPong::~GPong() {
  cancel_tasks();
}

void GPong::_ready() {
  Game::_ready();
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _size_connection = vp->size_changed.connect(this, [this] { layout_court(); });
  layout_court();
  ball->body_entered.connect(this, [this](engine::CollisionObject2D* o) { _on_contact(o); });
  bound->ball_exited.connect(this, [this](int side) { _on_ball_exited(side); });
}

// Uses the id kept by _ready(), so a size change no longer lays out a court that has left the
// tree. Zeroing it marks that no connection is held.
void GPong::_exit_tree() {
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _size_connection)
    vp->size_changed.disconnect(_size_connection);
  _size_connection = 0;
  Game::_exit_tree();
}

void GPong::layout_court() {
  engine::Rect2 rect({0, 0}, engine::Viewport::kDesignSize);
  if (engine::Viewport* vp = engine::Viewport::of(get_tree())) rect = vp->get_visible_rect();
  // The court's origin is the middle of the rect, which is why the ball can rest at {0, 0}. A 1000
  // x 600 rect at the origin puts it at (500, 300).
  _court->set_position(rect.position + rect.size / 2);
  const PongRules::Court c = PongRules::court(rect.size, player_offset_ratio, EDGE_THICKNESS);
  // Only x follows the new size; each paddle keeps the height it had.
  p1->set_position({c.p1_x, p1->get_position().y});
  p2->set_position({c.p2_x, p2->get_position().y});
  bound->layout(c);
}

void GPong::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  p1->set_self_modulate(palette->color_1);
  p2->set_self_modulate(palette->color_2);
}

void GPong::set_p1_score(int score) {
  _p1_score = score;
  // Emitted before the end check, so listeners get the deciding score before the stop begins.
  score_updated.emit(_p1_score, _p2_score);
  _check_end(Player::P1);
}

void GPong::set_p2_score(int score) {
  _p2_score = score;
  score_updated.emit(_p1_score, _p2_score);
  _check_end(Player::P2);
}

void GPong::_check_end(int scorer) {
  // The state test lets a score be set outside a running game without stopping it, and keeps a
  // second stop from being requested once the state has changed.
  if (state() != State::STARTED || !PongRules::is_end(_p1_score, _p2_score, winning_score)) return;
  const bool won = PongRules::is_won(_mode != Mode::PVE, scorer, _person);
  stop_async(
      Dictionary{{"won", won}, {"p1_score", int64_t(_p1_score)}, {"p2_score", int64_t(_p2_score)}})
      .detach();
}

Task<> GPong::continue_async() {
  // Not once the deciding point has stopped the game: the ball rests then too.
  if (state() != State::STARTED || !ball->is_resting()) co_return;
  // The flip comes first, so _served names the side this serve goes towards. Resting depends on
  // the direction alone, so a serve is also accepted while the reset's zoom is still running.
  _served = PongPlayerUtils::swap(_served);
  ball->set_direction(
      PongRules::serve_direction(_served, PongRules::serve_angle(*_random, start_angle_spread)));
}

void GPong::_on_contact(engine::CollisionObject2D* other) {
  // The ball takes the colour of the paddle it touched and keeps it across edge contacts. This
  // precedes the burst, which uses the ball's colour.
  if (auto* paddle = dynamic_cast<PongPlayer*>(other))
    ball->set_self_modulate(paddle->get_self_modulate());
  feedback(SfxLibrary::POP, VibrationStrength::LIGHT);
  _burst(ball->get_self_modulate());
}

void GPong::_on_ball_exited(int side) {
  // A ball put back at the centre leaves the shape it was in: that is no point.
  if (ball->is_resting() || state() != State::STARTED) return;
  feedback(SfxLibrary::POP, VibrationStrength::MEDIUM);
  // Fired before any reset, which would move the ball to the centre and give it back its palette
  // colour.
  _burst(ball->get_self_modulate());
  // Stopped before the score changes, so a further exit signal finds the ball resting and adds no
  // second point.
  ball->set_direction({0, 0});
  if (PongRules::scorer_of_exit(side) == Player::P1)
    set_p1_score(_p1_score + 1);
  else
    set_p2_score(_p2_score + 1);
  // The deciding point's stop resets the ball itself.
  if (state() == State::STARTED) ball->reset_async().detach();
}

void GPong::_burst(engine::Color color) {
  _bursts.fire(this, _court, ball->get_position(), color)->set_z_index(1);
}

Dictionary GPong::_get_reward(const Dictionary& data) {
  const bool won = data.get("won", false).as_bool(false);
  // Without a difficulty, 0 is passed on; a missing "won" counts as a loss.
  const int difficulty = bot->get_difficulty() ? bot->get_difficulty()->value : 0;
  const PongRules::Reward r = PongRules::reward(_mode != Mode::PVE, won, difficulty);
  return Dictionary{{"coin", r.coin}, {"tcg", r.tcg}};
}

Task<> GPong::_do_start_async(Dictionary data) {
  engine::Ref<Mode> m = data.get("mode").as_object<Mode>();
  // Anything but PVE, a missing mode included, becomes PVP.
  _mode = m == Mode::PVE ? Mode::PVE : Mode::PVP;
  // Each setter emits, so after a 5 to 3 game listeners get (0, 3) and then (0, 0).
  set_p1_score(0);
  set_p2_score(0);
  if (_mode == Mode::PVE) {
    const int64_t seat = data.get("player", int64_t(Player::P1)).as_int(Player::P1);
    _person = seat == Player::P2 ? Player::P2 : Player::P1;
    // The bot takes the seat the person left: with the person on P2 it drives p1.
    bot->player = engine::Weak<PongPlayer>(_person == Player::P1 ? p2 : p1);
    engine::Ref<Difficulty> d = data.get("difficulty").as_object<Difficulty>();
    bot->set_difficulty(d ? d : Difficulty::MODERATE);
    bot->set_disabled(false);
  } else {
    bot->set_disabled(true);
  }
  // Stores the side before the first serve, since continue_async() flips it: a draw of 0 stores P1
  // and the first serve goes towards P2.
  _served = _random->below(2) == 0 ? Player::P1 : Player::P2;
  co_return;
}

Task<> GPong::_do_stop_async(Dictionary data) {
  if (SfxManager* sfx = SfxManager::instance())
    sfx->play(data.get("won", false).as_bool(false) ? SfxLibrary::WON : SfxLibrary::LOST);
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::MEDIUM);
  // Awaited, so the stop completes only after the ball's zoom has ended.
  co_await ball->reset_async();
}

Task<> GPong::_do_restart_async(Dictionary) {
  co_await ball->reset_async();
}

}  // namespace app

#pragma once
// One game of Pong: two people on one device or one against the bot, first to `winning_score`.
// The court sits at the centre of the visible rect and follows its size; the ball rests at the
// centre after every point until a person serves, and the serving side flips at every serve.
// No record, no saved game, no revive.
#include <memory>

#include "engine/core/signal.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "game/g_pong/pong_ball.h"
#include "game/g_pong/pong_bot.h"
#include "game/g_pong/pong_bound.h"
#include "game/g_pong/pong_player.h"
#include "game/g_pong/pong_rules.h"
#include "game/game.h"
#include "game/mode.h"
#include "global/services/palettes/palette_receiver.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace app {

class PongBurst : public BoomParticles {
 public:
  PongBurst() : BoomParticles("PongBurst") {}
};

class GPong : public Game, public PaletteReceiver {
 public:
  static constexpr int BURSTS = 5;
  static constexpr float EDGE_THICKNESS = 200;

  GPong();
  ~GPong() override;

  // --- exported ---
  int winning_score = 5;
  double start_angle_spread = 45;  // degrees
  float player_offset_ratio = 0.12f;

  // --- components (children of the court, which follows the screen's centre) ---
  engine::Node2D* _court = nullptr;
  PongPlayer* p1 = nullptr;
  PongPlayer* p2 = nullptr;
  PongBall* ball = nullptr;
  PongBound* bound = nullptr;
  PongBot* bot = nullptr;

  int get_p1_score() const { return _p1_score; }
  int get_p2_score() const { return _p2_score; }
  // Each sends score_updated and may end the game.
  void set_p1_score(int score);
  void set_p2_score(int score);
  const engine::Ref<Mode>& get_mode() const { return _mode; }
  int get_person() const { return _person; }
  // The side served last (towards which the ball went).
  int get_served() const { return _served; }
  size_t bursts_available() const { return _bursts.available(); }
  size_t bursts_made() const { return _bursts.created(); }

  // The random source of the serves: its own until given the game's stream of the app random
  // source (which must outlive the game).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  // Serves towards the next side, only while the game is STARTED and the ball rests.
  engine::Task<> continue_async();
  // Lays the court out for the visible rect (done on every size change).
  void layout_court();

  engine::Signal<int, int> score_updated;

  void _ready() override;
  void _exit_tree() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _on_contact(engine::CollisionObject2D* other);
  void _on_ball_exited(int side);
  void _check_end(int scorer);
  void _burst(engine::Color color);

  int _p1_score = 0, _p2_score = 0;
  engine::Ref<Mode> _mode = Mode::PVP;
  int _person = Player::P1;
  int _served = Player::P1;
  uint64_t _size_connection = 0;
  BurstPool<PongBurst> _bursts{BURSTS};
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app

#pragma once
// One game of Fall Down: the ball steered through the gaps of the rising bricks, a point a
// second and one for each brick first touched since it came up, the end when the ball leaves
// the screen. The world's origin (where the ball starts) lies in the upper part of the screen,
// the top brick just below it.
#include <unordered_set>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "game/g_fall_down/fd_bricks.h"
#include "game/g_fall_down/fd_player.h"
#include "game/g_fall_down/fd_rules.h"
#include "game/game.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace app {

class Palette;

class FdParticles : public BoomParticles {
 public:
  FdParticles() : BoomParticles("FdParticles") {}
};

class GFallDown : public Game {
 public:
  static constexpr int PARTICLE_CAPACITY = 5;
  // Where the world's origin is on the design screen.
  static constexpr engine::Vector2 ORIGIN{360, 320};

  GFallDown();
  ~GFallDown() override;

  // --- exported ---
  double speed = 400;
  int player_direction = 0;

  // --- components ---
  engine::Node2D* _world = nullptr;
  FdBrickSet* _brick_set = nullptr;
  FdPlayer* _player = nullptr;

  engine::Signal<double> score_updated;
  engine::Signal<double> highscore_updated;

  double get_score() const { return _score; }
  void set_score(double score);
  double get_highscore() const { return _highscore; }
  void set_highscore(double highscore);
  const engine::Ref<Mode>& get_mode() const { return _mode; }
  bool is_touched(FdBrick* brick) const { return _touched.count(brick) > 0; }

  void set_random(engine::Random* random) { _brick_set->set_random(random); }
  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;
  void _physics_process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  void _set_physics(bool on);
  void _hide_player();
  void _release_player();
  void _on_touch(engine::CollisionObject2D* body, int shape_index);

  double _score = 0;
  double _highscore = 0;
  engine::Ref<Mode> _mode = Mode::NORMAL;
  std::unordered_set<FdBrick*> _touched;
  engine::Color _burst_color{1, 0.8f, 0.08f};
  BurstPool<FdParticles> _particles{PARTICLE_CAPACITY};
};

}  // namespace app

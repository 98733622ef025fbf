#pragma once
// One game of Color Switch: the ball climbs an endless column, passing only pieces of its own
// colour; switchers recolour it and score a point, the external ones are checkpoints for the one
// revive, and the camera only rises. Normal and endless play alike and keep separate records.
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/scene2d/camera_2d.h"
#include "game/g_color_switch/cs_level_generator.h"
#include "game/g_color_switch/cs_player.h"
#include "game/game.h"
#include "game/mode.h"
#include "resources/particles/boom_particles.h"
#include "resources/particles/burst_pool.h"

namespace app {

class GColorSwitch : public Game {
 public:
  static constexpr int BURSTS = 5;

  GColorSwitch();
  ~GColorSwitch() override;

  // --- components ---
  engine::Weak<engine::Camera2D> _camera;
  engine::Weak<CsPlayer> _player;
  engine::Weak<CsLevelGenerator> _level_generator;

  int64_t get_score() const { return _score; }
  int64_t get_highscore() const { return _highscore; }
  void set_score(int64_t score);
  void set_highscore(int64_t highscore);
  const engine::Ref<Mode>& get_mode() const { return _mode; }
  float get_checkpoint() const { return _checkpoint; }
  float get_camera_height() const { return _camera_height; }

  void jump();
  void apply_palette(const engine::Ref<Palette>& palette);

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;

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
  void _on_switcher(CsSwitcher* s);
  void _on_screen_exited();
  void _lose();
  void _burst(engine::Vector2 at, engine::Color color);
  void _place(float y);

  engine::Ref<Mode> _mode = Mode::NORMAL;
  engine::Ref<Palette> _palette;
  int64_t _score = 0;
  int64_t _highscore = 0;
  float _checkpoint = 0;
  float _camera_height = 0;
  BurstPool<BoomParticles> _bursts{BURSTS};
};

}  // namespace app

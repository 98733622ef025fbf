#pragma once
// One game of Bounce: the player leaps from pillar to pillar while the field slides towards it;
// an advancing landing scores 10 × combo² plus a distance and a quick bonus, and falling below
// the screen ends the game. One revive stands the player on the pillar nearest its fall. The
// best score per difficulty is the record; nothing else is saved.
#include <cstdint>

#include "engine/core/signal.h"
#include "engine/scene2d/camera_2d.h"
#include "game/g_bounce/bounce_player.h"
#include "game/g_bounce/pillar_manager.h"
#include "game/game.h"
#include "game/mode.h"

namespace app {

class GBounce : public Game {
 public:
  GBounce();
  ~GBounce() override;

  // --- exported ---
  engine::Weak<BouncePlayer> _player;
  engine::Weak<PillarManager> _pillar_manager;
  engine::Weak<engine::Camera2D> _camera;
  engine::Vector2 camera_offset_ratio{0.25f, -0.35f};

  int64_t get_score() const { return _score; }
  int64_t get_highscore() const { return _highscore; }
  void set_score(int64_t score);
  void set_highscore(int64_t highscore);
  const engine::Ref<Difficulty>& get_difficulty() const { return _difficulty; }
  bool is_started() const { return _started; }
  float get_last_scoring_x() const { return _last_scoring_x; }

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> highscore_updated;
  engine::Signal<int64_t> combo_updated;

  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_default_record() override;
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  engine::Vector2 _visible_size() const;
  void _update_camera_offset();
  void _camera_on_player();
  void _follow_player();
  void _run(bool on);
  void _on_jumped();
  void _on_grounded();
  void _on_died();

  engine::Ref<Difficulty> _difficulty = Difficulty::MODERATE;
  int64_t _score = 0;
  int64_t _highscore = 0;
  bool _started = false;
  float _last_scoring_x = 0;
  int _jump_index = -1;
  uint64_t _resize_connection = 0;
};

}  // namespace app

#pragma once
// One game of Step Up on the reflex frame: the player steps left or right onto the next brick
// of a zigzag staircase; the staircase moves instead of the player. Presses may come ahead of
// the steps: they queue and are carried out one by one, each starting the countdown afresh
// (shorter in normal mode) before it is judged. A step to the wrong side drops the rest and
// ends the game; the player falls off the screen. A queue belongs to one game run: once the
// game is no longer started or paused, or a later run has begun, it ends without stepping.
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/node_2d.h"
#include "game/g_step_up/su_brick_set.h"
#include "game/g_step_up/su_player.h"
#include "game/g_step_up/su_rules.h"
#include "game/reflex/reflex_game.h"

namespace app {

class GStepUp : public ReflexGame {
 public:
  static constexpr double INIT_WAIT_TIME = 2.0;
  // The player's place on the design screen.
  static constexpr float PLAYER_Y = 820;

  GStepUp();
  ~GStepUp() override;

  // --- exported ---
  double advance_time = 0.1;
  double reset_time = 0.5;

  // --- components ---
  engine::Node2D* _world = nullptr;
  engine::Camera2D* _camera = nullptr;
  SuPlayer* _player = nullptr;
  SuBrickSet* _brick_set = nullptr;

  // A step request from the buttons or the arrow keys.
  void advance(SuRules::Side side);
  size_t queued_steps() const { return _requests.size(); }

  void _enter_tree() override;
  void _ready() override;

 protected:
  ReflexRules::Reward _reward(int64_t score) const override { return SuRules::reward(score); }
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_revive_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  engine::Task<> _work_queue_async();
  // The queue of run `serial` may go on.
  bool _may_step(uint64_t serial) const;
  engine::Task<> _stand_up_async();

  SuStepQueue _requests;
};

}  // namespace app

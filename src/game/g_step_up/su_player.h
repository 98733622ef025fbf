#pragma once
// Step Up's player: a block with an eye that looks the way it last stepped. It stays in place
// on screen; it pulses on each step, falls off the bottom when the game ends and rises back.
#include "engine/core/task.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/node_2d.h"
#include "engine/scene2d/sprite_2d.h"
#include "engine/util/tween.h"
#include "game/g_step_up/su_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class SuBrickSet;

class SuPlayer : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr float SIZE = 48;

  explicit SuPlayer(std::string name = "SuPlayer");
  ~SuPlayer() override;

  // --- exported ---
  double advance_scale = 1.5;

  // --- references ---
  engine::Camera2D* camera = nullptr;
  SuBrickSet* brick_set = nullptr;

  // --- components ---
  engine::Sprite2D* _body = nullptr;
  engine::Node2D* _eye = nullptr;

  // Read when ready: the scale, and the eye's x then.
  engine::Vector2 size() const { return _size; }
  float eye_rest_x() const { return _eye_rest_x; }

  // The pulse of a step; it always runs, whatever the animation setting.
  engine::Task<> advance_async(SuRules::Side side, double duration);
  // Below the bottom of the screen; nothing when it is there already.
  engine::Task<> fall_async(double duration);
  // Back to y 0, the eye turned toward the next brick.
  engine::Task<> rise_async(double duration);
  // Where a fall ends.
  float fallen_y() const;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  engine::Sprite2D* _eye_shape = nullptr;
  engine::Vector2 _size{SIZE, SIZE};
  float _eye_rest_x = 0;
  engine::Ref<engine::Tween> _pulse;
  engine::Ref<engine::Tween> _move;
};

}  // namespace app

#pragma once
// Step Up's staircase: a ring of `capacity` bricks built once, each one row above the one before
// and one column beside it. A step moves the whole set one column sideways and one row down;
// the bottom brick, once off the screen, goes round to the top. The player and the camera stay.
#include <vector>

#include "engine/core/task.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "engine/util/tween.h"
#include "game/g_step_up/su_brick.h"
#include "game/g_step_up/su_rules.h"

namespace app {

class SuPlayer;

class SuBrickSet : public engine::Node2D {
 public:
  explicit SuBrickSet(std::string name = "SuBrickSet");
  ~SuBrickSet() override;

  // --- exported ---
  int capacity = SuRules::CAPACITY;
  int width = SuRules::WIDTH;

  // --- references ---
  SuPlayer* player = nullptr;
  engine::Camera2D* camera = nullptr;
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  SuBrick* current_brick() const { return _brick(_current); }
  SuBrick* next_brick() const { return _brick(_next); }
  SuBrick* bottom_brick() const { return _brick(_bottom); }
  SuBrick* top_brick() const { return _brick(_top); }
  int top_column() const { return _top_column; }
  int column_of(const SuBrick* brick) const;
  engine::Vector2 brick_size() const { return _brick_size; }
  const std::vector<SuBrick*>& bricks() const { return _bricks; }

  // One step to `side`, animated over `duration` (always); whether the player stands on the
  // new current brick.
  engine::Task<bool> advance_async(SuRules::Side side, double duration);
  // Moves the set sideways until the current brick lies under the player.
  engine::Task<> reset_async(double duration);
  // Whether the player stands on the current brick (within half a pixel).
  bool is_player_on_current() const;

  void _ready() override;

 private:
  SuBrick* _brick(int i) const;
  int _following(int i) const { return (i + 1) % int(_bricks.size()); }
  void _build();

  std::vector<SuBrick*> _bricks;
  std::vector<int> _columns;
  int _current = 0;
  int _next = 0;
  int _bottom = 0;
  int _top = 0;
  int _top_column = 0;
  engine::Vector2 _brick_size;
  engine::Ref<engine::Tween> _step;
  engine::Ref<engine::Tween> _align;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app

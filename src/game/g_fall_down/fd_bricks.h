#pragma once
// The bricks of Fall Down: each one rectangle shape of the brick set, a moving platform that
// rises at its own speed. A brick that leaves the screen at the top goes below the bottom row
// with a new width and place.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/collision_object_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/scene2d/polygon_2d.h"
#include "engine/scene2d/visible_on_screen_notifier_2d.h"
#include "engine/util/random.h"
#include "game/g_fall_down/fd_rules.h"

namespace app {

class Palette;

class FdBrick : public engine::CollisionShape2D {
 public:
  static constexpr const char* PATH = "game/g_fall_down/fd_brick";
  static constexpr float HEIGHT = 24;

  FdBrick();

  engine::Polygon2D* _sprite = nullptr;
  engine::VisibleOnScreenNotifier2D* _notifier = nullptr;

  engine::Signal<> screen_entered;
  engine::Signal<> screen_exited;

  float get_width() const { return _width; }
  void set_width(float width);
  bool is_hit() const { return _hit; }
  void hit();
  void reset();
  void apply_palette(const engine::Ref<Palette>& palette);

  void _ready() override;

 private:
  void _update_color();
  engine::Ref<engine::RectangleShape2D> _rect;
  float _width = 120;
  bool _hit = false;
  engine::Color _color{0.9f, 0.4f, 0.64f};
  engine::Color _hit_color{0.1f, 0.43f, 0.69f};
};

class FdBrickSet : public engine::AnimatableBody2D {
 public:
  FdBrickSet();
  ~FdBrickSet() override;

  // --- exported ---
  double init_speed = 100;
  double speed_increment = 5;
  int capacity = 20;
  float separation = 80;
  float min_width = 80;
  float max_width = 160;
  engine::Ref<Mode> mode = Mode::NORMAL;

  void set_random(engine::Random* random) { _random = random; }
  // The width across which bricks are placed (the visible width).
  float spread = 720;

  const std::vector<FdBrick*>& bricks() const { return _bricks; }
  // The brick of a touched shape, nullptr outside the set.
  FdBrick* brick_at(int shape_index) const;
  FdBrick* bottom() const { return _bottom; }
  double get_speed() const { return _speed; }
  bool is_resetting() const { return _resetting; }

  // The speed back to init_speed and every brick reset; with `reposition`, the set back to
  // where it started with fresh rows (0.2 s during which no brick is recycled).
  engine::Task<> reset_async(bool reposition);

  void _ready() override;
  void _physics_process(double delta) override;

 private:
  void _layout();
  void _recycle(FdBrick* brick);
  float _random_x();
  float _random_width();

  std::vector<FdBrick*> _bricks;
  FdBrick* _bottom = nullptr;
  engine::Vector2 _start;
  double _speed = 100;
  bool _resetting = false;
  engine::Random* _random = nullptr;
  engine::Random _own_random{1};
};

}  // namespace app

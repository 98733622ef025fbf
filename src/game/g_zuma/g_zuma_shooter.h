#pragma once
// The launcher: two balls in hand (the head ball, fired next, at the head marker; the tail ball
// at the tail marker), a queue of up to four shots fired about 0.1 s apart, the swap, the balls
// in flight and the aim line. Facing is from the tail marker to the head marker (its up axis).
#include <cstdint>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/physics/physics_world.h"
#include "engine/render/texture.h"
#include "engine/scene2d/line_2d.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/random.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class ZumaBall;
class ZumaBoard;

class ZumaShooter : public engine::Node2D, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "res://game/g_zuma/zuma_shooter";
  static constexpr int MAX_REQUESTS = 4;
  static constexpr float AIM_LENGTH = 1000;
  static constexpr float HEAD_MARKER_Y = -40;
  static constexpr float TAIL_MARKER_Y = 24;
  // A skin's picture is drawn this many pixels square, centred on the shooter.
  static constexpr int PICTURE_SIZE = 160;

  ZumaShooter();
  ~ZumaShooter() override;

  // --- exported ------------------------------------------------------------------------------
  double swap_duration = 0.1;
  float shoot_speed = 2000;

  engine::Weak<ZumaBoard> board;
  bool line_disabled = true;
  // The colour source of new balls (the game's stream; it must outlive the shooter).
  engine::Random* random = nullptr;

  engine::Signal<> fired;

  // Clears, then loads the head ball and the tail ball (each grown in), and turns on.
  engine::Task<> reset_async();
  // Off and disabled; the balls in hand and in flight are freed.
  void clear();
  // Queues a shot (at most four pending; more are ignored); nothing while disabled.
  void shoot();
  // The two balls in hand change places; nothing while a new tail ball grows or with none.
  engine::Task<> swap_ball_async();
  void set_line_visible(bool visible);
  // Frees the balls in flight.
  void free_balls_in_flight();

  bool is_disabled() const { return _disabled; }
  int pending_requests() const { return _requests; }
  ZumaBall* head_ball() const { return _head; }
  ZumaBall* tail_ball() const { return _tail; }
  struct Flying {
    engine::Weak<ZumaBall> ball;
    engine::Vector2 direction;
    int wait = 0;  // frames before it starts to move
  };
  const std::vector<Flying>& balls_in_flight() const { return _flying; }
  // The unit facing in world coordinates.
  engine::Vector2 facing() const;
  engine::Node2D* head_marker() const { return _head_marker; }
  engine::Node2D* tail_marker() const { return _tail_marker; }
  engine::Line2D* aim_line() const { return _line; }

  void set_texture(engine::Ref<engine::Texture> texture);
  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;
  void _process(double delta) override;
  void _draw(engine::Canvas& canvas) override;

 private:
  ZumaBall* _make_ball(engine::Node2D* marker);
  void _free_ball(ZumaBall*& ball);
  engine::Task<> _fire_loop();
  engine::Task<> _slide(ZumaBall* ball, engine::Vector2 to);
  void _aim();

  engine::Node2D* _head_marker = nullptr;
  engine::Node2D* _tail_marker = nullptr;
  engine::Line2D* _line = nullptr;
  engine::Ref<engine::Texture> _texture;
  engine::Color _tint;
  ZumaBall* _head = nullptr;
  ZumaBall* _tail = nullptr;
  int _requests = 0;
  bool _disabled = true;
  bool _line_shown = false;
  std::vector<Flying> _flying;
  engine::PhysicsWorld::RayQuery _ray;  // kept, so aiming allocates nothing
  engine::Task<> _loop;
  uint64_t _generation = 0;
};

}  // namespace app

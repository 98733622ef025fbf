#pragma once
// The court's bound: the top and bottom edges the ball rebounds from (one rectangle shared), the
// left and right edges on a layer the ball does not collide with (another), and a detection area
// with one shape just outside each side edge: the ball leaving the left one reports side P1, the
// right one side P2.
#include "engine/physics/area_2d.h"
#include "engine/physics/physics_body_2d.h"
#include "game/g_pong/pong_rules.h"

namespace app {

class PongBound : public engine::StaticBody2D {
 public:
  static constexpr uint32_t SIDE_LAYER = 1u << 1;

  explicit PongBound(std::string name = "PongBound");

  // --- components ---
  engine::CollisionShape2D* _top = nullptr;
  engine::CollisionShape2D* _bottom = nullptr;
  engine::StaticBody2D* _sides = nullptr;
  engine::CollisionShape2D* _left = nullptr;
  engine::CollisionShape2D* _right = nullptr;
  engine::Area2D* _detection = nullptr;
  engine::CollisionShape2D* _left_exit = nullptr;
  engine::CollisionShape2D* _right_exit = nullptr;

  // Puts the shapes where the court says.
  void layout(const PongRules::Court& court);
  engine::Vector2 get_horizontal_size() const { return _horizontal->get_size(); }
  engine::Vector2 get_vertical_size() const { return _vertical->get_size(); }

  // The side whose detection shape the ball left.
  engine::Signal<int> ball_exited;

  void _ready() override;

 private:
  engine::Ref<engine::RectangleShape2D> _horizontal, _vertical;
};

}  // namespace app

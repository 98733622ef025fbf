/*
 * Builds the court's edges and reports the side where the ball leaves. The constructor creates the
 * shapes without sizes or places; layout() supplies both and can run again whenever the court
 * changes. _ready() turns the area's exit signal into ball_exited.
 */
#include "game/g_pong/pong_bound.h"

#include "game/g_pong/pong_ball.h"
#include "game/game_values.h"

namespace app {

PongBound::PongBound(std::string name) {
  set_name(std::move(name));
  // Each rectangle is shared by reference, so one set_size() in layout() resizes every shape using
  // it.
  _horizontal = engine::make_ref<engine::RectangleShape2D>();
  _vertical = engine::make_ref<engine::RectangleShape2D>();
  _top = add_new_child<engine::CollisionShape2D>(_horizontal);
  _top->set_name("Top");
  _bottom = add_new_child<engine::CollisionShape2D>(_horizontal);
  _bottom->set_name("Bottom");
  set_collision_mask(0);

  _sides = add_new_child<engine::StaticBody2D>();
  _sides->set_name("Sides");
  _sides->set_collision_layer(SIDE_LAYER);
  _sides->set_collision_mask(0);
  _left = _sides->add_new_child<engine::CollisionShape2D>(_vertical);
  _left->set_name("Left");
  _right = _sides->add_new_child<engine::CollisionShape2D>(_vertical);
  _right->set_name("Right");

  _detection = add_new_child<engine::Area2D>();
  _detection->set_name("Detection");
  // On no layer itself, the area only watches for bodies on the ball's layer.
  _detection->set_collision_layer(0);
  _detection->set_collision_mask(PongBall::LAYER);
  // The left shape must be added first: _ready() takes index 0 for P1's side, and swapping the two
  // would swap the sides reported.
  _left_exit = _detection->add_new_child<engine::CollisionShape2D>(_vertical);
  _left_exit->set_name("LeftExit");
  _right_exit = _detection->add_new_child<engine::CollisionShape2D>(_vertical);
  _right_exit->set_name("RightExit");
}

void PongBound::_ready() {
  // Shape 0 of the area is the left one.
  _detection->body_shape_exited.connect(
      this, [this](uint64_t, engine::CollisionObject2D* body, int, int own_shape) {
        if (dynamic_cast<PongBall*>(body))
          ball_exited.emit(own_shape == 0 ? Player::P1 : Player::P2);
      });
}

void PongBound::layout(const PongRules::Court& court) {
  _horizontal->set_size(court.horizontal_size);
  _vertical->set_size(court.vertical_size);
  _top->set_position(court.top);
  _bottom->set_position(court.bottom);
  _left->set_position(court.left);
  _right->set_position(court.right);
  // The exit shapes lie exactly over the side edges, so the ball has to pass right through an
  // edge, or back out of it, before an exit is reported.
  _left_exit->set_position(court.left);
  _right_exit->set_position(court.right);
}

}  // namespace app

/*
 * Assembles the ball from a circle shape for physics, a polygon for its looks, an off-centre mark
 * and a notifier whose signals are passed on once `_ready` has run. Physics moves it from then on,
 * and `reset` puts it back for another run.
 */
#include "game/g_fall_down/fd_player.h"

#include <cmath>
#include <vector>

#include "engine/physics/shape_2d.h"

namespace app {

using engine::Vector2;

namespace {
// The first point is not repeated at the end; 32 points lie 11.25° apart.
std::vector<Vector2> circle(float r, int n) {
  std::vector<Vector2> points;
  points.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * float(i) / float(n);
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}
}  // namespace

FdPlayer::FdPlayer() {
  set_name("FdPlayer");
  // Heavier than the default fall, so it drops through a gap briskly and rolls on a brick.
  set_mass(2);
  set_gravity_scale(1.6f);
  set_contact_monitor(true);
  add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::CircleShape2D>(RADIUS))
      ->set_name("Shape");
  _sprite = add_new_child<engine::Polygon2D>();
  _sprite->set_name("Sprite");
  _sprite->set_polygon(circle(RADIUS, 32));
  _mark = add_new_child<engine::Polygon2D>();
  _mark->set_name("Mark");
  // Lies 7.7 to 17.6 from the centre, inside the radius of 22, so it circles as the ball turns.
  _mark->set_polygon(
      {{RADIUS * 0.35f, -3}, {RADIUS * 0.8f, -3}, {RADIUS * 0.8f, 3}, {RADIUS * 0.35f, 3}});
  _mark->set_color({0, 0, 0, 0.35f});
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>();
  _notifier->set_name("Notifier");
  _notifier->set_rect({{-RADIUS, -RADIUS}, {2 * RADIUS, 2 * RADIUS}});
}

void FdPlayer::_ready() {
  _initial_rotation = get_rotation();
  _notifier->screen_entered.connect(this, [this] { screen_entered.emit(); });
  _notifier->screen_exited.connect(this, [this] { screen_exited.emit(); });
}

void FdPlayer::reset() {
  set_position({0, 0});
  set_rotation(_initial_rotation);
  // Without clearing both velocities the ball would leave the origin with the motion it had
  // before.
  set_linear_velocity({});
  set_angular_velocity(0);
}

// The mark keeps its translucent black, which darkens the ball's colour beneath it.
void FdPlayer::set_color(engine::Color color) {
  _sprite->set_color(color);
}

}  // namespace app

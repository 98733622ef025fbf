/*
 * Builds one rectangle for collisions and one style box for drawing, and sizes both from the same
 * width and height, so a resize moves the hit area and the visible bar together.
 */
#include "game/g_pong/pong_player.h"

#include "engine/render/canvas.h"

namespace app {

PongPlayer::PongPlayer(std::string name) {
  set_name(std::move(name));
  _shape = engine::make_ref<engine::RectangleShape2D>(engine::Vector2{WIDTH, _size});
  add_new_child<engine::CollisionShape2D>(_shape)->set_name("Shape");
  _look = engine::make_ref<engine::StyleBoxFlat>();
  _look->set_bg_color(engine::colors::kWhite);
  _look->set_corner_radius_all(WIDTH / 2);
}

void PongPlayer::set_size(float size) {
  // A height of 1 or less, zero and negatives included, becomes 1, so the rectangle never
  // collapses.
  _size = size > 1 ? size : 1;
  _shape->set_size({WIDTH, _size});
  queue_redraw();
}

void PongPlayer::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(*_look, engine::Rect2({-WIDTH / 2, -_size / 2}, {WIDTH, _size}));
}

}  // namespace app

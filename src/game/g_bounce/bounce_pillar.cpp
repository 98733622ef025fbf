/*
 * Builds a pillar from a collision rectangle and a drawn sprite and keeps both at one size. The
 * width and height setters end in _resize(), which sizes the shape and hands the same size to the
 * sprite through its material, where _draw() reads it back.
 */
#include "game/g_bounce/bounce_pillar.h"

#include "engine/render/canvas.h"
#include "engine/render/style_box.h"

namespace app {

PillarSprite::PillarSprite(std::string name) : Node2D(std::move(name)) {
  // Each sprite gets a material of its own, so pillars of different sizes do not share one "size".
  set_material(engine::make_ref<engine::Material>());
}

void PillarSprite::_draw(engine::Canvas& canvas) {
  const engine::Vector2 size = get_material()->get_vector2("size");
  if (size.x <= 0 || size.y <= 0) return;
  engine::StyleBoxFlat box;
  box.set_bg_color(engine::colors::kWhite);
  box.set_corner_radius(engine::kCornerTopLeft, CORNER_RADIUS);
  box.set_corner_radius(engine::kCornerTopRight, CORNER_RADIUS);
  // Starts half a width left of the origin: a 100 wide pillar spans -50 to 50 and extends down
  // from 0.
  canvas.draw_style_box(box, engine::Rect2({-size.x / 2, 0}, size));
  // A lighter cap marks the top the player lands on.
  canvas.draw_rect(engine::Rect2({-size.x / 2 + CORNER_RADIUS, 2}, {size.x - 2 * CORNER_RADIUS, 4}),
                   engine::Color(1, 1, 1, 0.35f));
}

BouncePillar::BouncePillar(std::string name) : StaticBody2D() {
  set_name(std::move(name));
  _collision =
      add_new_child<engine::CollisionShape2D>(engine::make_ref<engine::RectangleShape2D>());
  _collision->set_name("CollisionShape");
  _sprite = add_new_child<PillarSprite>();
  // Comes last because it uses both children.
  _resize();
}

void BouncePillar::set_pillar_width(float width) {
  _width = width;
  _resize();
}

void BouncePillar::set_pillar_height(float height) {
  _height = height;
  _resize();
}

void BouncePillar::set_color(engine::Color color) {
  _sprite->set_self_modulate(color);
}

void BouncePillar::_resize() {
  auto* rect = dynamic_cast<engine::RectangleShape2D*>(_collision->get_shape().get());
  // A missing shape or one of another kind is replaced by a rectangle.
  if (!rect) {
    _collision->set_shape(engine::make_ref<engine::RectangleShape2D>());
    rect = static_cast<engine::RectangleShape2D*>(_collision->get_shape().get());
  }
  rect->set_size({_width, _height});
  // The rectangle is centred on its position, so a height of 400 puts it at y 200 and its top edge
  // at 0.
  _collision->set_position({0, _height / 2});
  _sprite->get_material()->set_shader_parameter("size", engine::Vector2(_width, _height));
  _sprite->queue_redraw();
}

}  // namespace app

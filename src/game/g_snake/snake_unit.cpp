#include "game/g_snake/snake_unit.h"

#include <cmath>
#include <numbers>

#include "engine/io/paths.h"
#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Direction;

namespace {

engine::Ref<engine::Texture> picture(const char* file) {
  return engine::Texture::load_svg(
      engine::globalize_path(std::string("res://game/g_snake/") + file), int(SnakeUnit::SIZE),
      int(SnakeUnit::SIZE));
}

float rotation_of(Direction d) {
  constexpr float kQuarter = std::numbers::pi_v<float> / 2;
  switch (d) {
    case Direction::DOWN:
      return kQuarter;
    case Direction::LEFT:
      return 2 * kQuarter;
    case Direction::UP:
      return -kQuarter;
    default:
      return 0;
  }
}

}  // namespace

const engine::Ref<engine::Texture>& SnakeUnit::head_texture() {
  static engine::Ref<engine::Texture> t = picture("head.svg");
  return t;
}

const engine::Ref<engine::Texture>& SnakeUnit::tail_texture() {
  static engine::Ref<engine::Texture> t = picture("tail.svg");
  return t;
}

const engine::Ref<engine::Texture>& SnakeUnit::body_texture(BodyPicture p) {
  static engine::Ref<engine::Texture> straight = picture("body_straight.svg");
  static engine::Ref<engine::Texture> left = picture("body_left.svg");
  static engine::Ref<engine::Texture> right = picture("body_right.svg");
  switch (p) {
    case BodyPicture::LEFT_TURN:
      return left;
    case BodyPicture::RIGHT_TURN:
      return right;
    default:
      return straight;
  }
}

SnakeUnit::SnakeUnit() : Sprite2D("SnakeUnit") {
  _show_picture();
}

void SnakeUnit::set_type(Type type) {
  _type = type;
  _picture = BodyPicture::STRAIGHT;
  _show_picture();
}

void SnakeUnit::_show_picture() {
  switch (_type) {
    case Type::HEAD:
      set_texture(head_texture());
      break;
    case Type::TAIL:
      set_texture(tail_texture());
      break;
    case Type::BODY:
      set_texture(body_texture(_picture));
      break;
  }
}

void SnakeUnit::set_facing(Direction facing) {
  if (facing == Direction::NONE) return;
  _facing = facing;
  set_rotation(rotation_of(facing));
}

engine::Vector2i SnakeUnit::grid_position() const {
  const engine::Vector2 p = get_position();
  return {int(std::lround(p.x / SIZE)), int(std::lround(p.y / SIZE))};
}

void SnakeUnit::set_grid_position(engine::Vector2i cell) {
  set_position({float(cell.x) * SIZE, float(cell.y) * SIZE});
}

void SnakeUnit::render(const SnakeUnit& ahead) {
  if (_type != Type::BODY) return;
  const BodyPicture p = SnakeRules::body_picture(_facing, grid_position(), ahead.grid_position());
  if (p == _picture) return;
  _picture = p;
  _show_picture();
}

engine::Task<> SnakeUnit::_tween_async(engine::Ref<engine::Tween> tw, engine::Vector2 scale,
                                       engine::Color tint, double duration) {
  const double d = TweenManager::scaled(duration);
  tw->tween_property(this, &CanvasItem::get_modulate, &CanvasItem::set_modulate, tint, d);
  if (TweenManager* tm = TweenManager::instance()) {
    co_await tm->tween_property_async(tw, this, &CanvasItem::get_scale, &CanvasItem::set_scale,
                                      scale, duration);
  } else {
    tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, scale, d);
    co_await tw;
  }
}

engine::Task<> SnakeUnit::spawn_async(double duration) {
  set_scale({EPSILON, EPSILON});
  engine::Ref<engine::Tween> tw = create_tween();
  tw->set_parallel(true);
  tw->set_trans(engine::Transition::kBack);
  tw->set_ease(engine::EaseType::kOut);
  co_await _tween_async(tw, engine::Vector2(1, 1), engine::colors::kWhite, duration);
}

engine::Task<> SnakeUnit::pop_async(double duration) {
  engine::Ref<engine::Tween> tw = create_tween();
  tw->set_parallel(true);
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kIn);
  co_await _tween_async(tw, engine::Vector2(EPSILON, EPSILON), engine::Color(1, 1, 1, 0), duration);
}

}  // namespace app

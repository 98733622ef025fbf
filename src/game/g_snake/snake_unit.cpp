/*
 * Shows one cell of the snake as a sprite whose texture follows from its type, its facing and, for
 * a body unit, its bend. The bend comes from render, which compares this unit's place with that of
 * the unit ahead, so type, facing and both positions must be set before it. Appearing and
 * vanishing both run through _tween_async, which lets one animation at a time act on the unit.
 */
#include "game/g_snake/snake_unit.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Direction;

namespace {

// The pictures facing right, white for the palette to tint.
constexpr const char* kHead =
    R"(<path fill="#fff" d="M0 6h16c8 0 16 4 16 12s-8 12-16 12H0z"/><circle cx="22" cy="11.5" r="3" fill="#000" fill-opacity=".6"/><circle cx="22" cy="24.5" r="3" fill="#000" fill-opacity=".6"/>)";
constexpr const char* kTail =
    R"(<path fill="#fff" d="M36 6v24L9 21.5C5 20.5 5 15.5 9 14.5z"/><path fill="#000" fill-opacity=".12" d="M36 15v6l-18-3z"/>)";
// Head, tail, straight and bends all meet a neighbour's edge between 6 and 30 of the 36 units, so
// the body joins up. Changing that span in one picture means changing it in all.
constexpr const char* kStraight =
    R"(<path fill="#fff" d="M0 6h36v24H0z"/><path fill="#000" fill-opacity=".12" d="M0 15h36v6H0z"/>)";
// Joins the left edge to the top: the unit came in moving right and the next one stands above.
constexpr const char* kLeftTurn =
    R"(<path fill="#fff" d="M0 6A6 6 0 0 0 6 0h24A30 30 0 0 1 0 30z"/><path fill="#000" fill-opacity=".12" d="M0 15A15 15 0 0 0 15 0h6A21 21 0 0 1 0 21z"/>)";
// Joins the left edge to the bottom.
constexpr const char* kRightTurn =
    R"(<path fill="#fff" d="M0 30A6 6 0 0 1 6 36h24A30 30 0 0 0 0 6z"/><path fill="#000" fill-opacity=".12" d="M0 21A15 15 0 0 1 15 36h6A21 21 0 0 0 0 15z"/>)";

// Index of a facing among the turned pictures: right, down, left, up (clockwise quarter turns).
int turn_of(Direction d) {
  switch (d) {
    case Direction::DOWN:
      return 1;
    case Direction::LEFT:
      return 2;
    case Direction::UP:
      return 3;
    default:
      // Right, and NONE as well, use the unturned picture.
      return 0;
  }
}

// The four turns of one picture, each rasterised once at its size: a sprite drawn unturned
// stays a plain copy on every renderer.
using Turns = std::array<engine::Ref<engine::Texture>, 4>;
Turns turns_of(const char* shape) {
  Turns out;
  const int size = int(SnakeUnit::SIZE);
  for (int i = 0; i < 4; ++i) {
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"36\" height=\"36\" "
        "viewBox=\"0 0 36 36\"><g transform=\"rotate(";
    // Turns about (18, 18), the middle of the picture, so each quarter turn still fills the same
    // square.
    svg.append(std::to_string(90 * i));
    svg.append(" 18 18)\">");
    svg.append(shape);
    svg.append("</g></svg>");
    out[size_t(i)] = engine::Texture::from_svg_text(svg, size, size);
  }
  return out;
}

}  // namespace

const engine::Ref<engine::Texture>& SnakeUnit::head_texture(Direction facing) {
  static const Turns t = turns_of(kHead);
  return t[size_t(turn_of(facing))];
}

const engine::Ref<engine::Texture>& SnakeUnit::tail_texture(Direction facing) {
  static const Turns t = turns_of(kTail);
  return t[size_t(turn_of(facing))];
}

const engine::Ref<engine::Texture>& SnakeUnit::body_texture(BodyPicture p, Direction facing) {
  static const Turns straight = turns_of(kStraight);
  static const Turns left = turns_of(kLeftTurn);
  static const Turns right = turns_of(kRightTurn);
  const size_t turn = size_t(turn_of(facing));
  switch (p) {
    case BodyPicture::LEFT_TURN:
      return left[turn];
    case BodyPicture::RIGHT_TURN:
      return right[turn];
    default:
      return straight[turn];
  }
}

SnakeUnit::SnakeUnit() : Sprite2D("SnakeUnit") {
  _show_picture();
}

void SnakeUnit::set_type(Type type) {
  _type = type;
  // A unit moved from the tail to the front must not keep an old bend; render sets the new one
  // afterwards.
  _picture = BodyPicture::STRAIGHT;
  _show_picture();
}

void SnakeUnit::_show_picture() {
  switch (_type) {
    case Type::HEAD:
      set_texture(head_texture(_facing));
      break;
    case Type::TAIL:
      set_texture(tail_texture(_facing));
      break;
    case Type::BODY:
      set_texture(body_texture(_picture, _facing));
      break;
  }
}

void SnakeUnit::set_facing(Direction facing) {
  // NONE keeps the last facing, so there is always a direction to draw.
  if (facing == Direction::NONE || facing == _facing) return;
  _facing = facing;
  _show_picture();
}

engine::Vector2i SnakeUnit::grid_position() const {
  const engine::Vector2 p = get_position();
  // Rounded rather than cut off, so a position slightly off the grid still gives its cell: 107.9 /
  // 36 becomes 3, not 2.
  return {int(std::lround(p.x / SIZE)), int(std::lround(p.y / SIZE))};
}

void SnakeUnit::set_grid_position(engine::Vector2i cell) {
  set_position({float(cell.x) * SIZE, float(cell.y) * SIZE});
}

void SnakeUnit::render(const SnakeUnit& ahead) {
  if (_type != Type::BODY) return;
  const BodyPicture p = SnakeRules::body_picture(_facing, grid_position(), ahead.grid_position());
  // Most steps along a straight line end here without touching the texture.
  if (p == _picture) return;
  _picture = p;
  _show_picture();
}

engine::Task<> SnakeUnit::_tween_async(engine::Ref<engine::Tween> tw, engine::Vector2 scale,
                                       engine::Color tint, double duration) {
  // A unit revived while it still vanishes takes only the new animation.
  if (_tween && _tween != tw) _tween->kill();
  _tween = tw;
  const double d = TweenManager::scaled(duration);
  // Added before the co_await below, so that fade and scaling run together on the parallel tween.
  tw->tween_property(this, &CanvasItem::get_modulate, &CanvasItem::set_modulate, tint, d);
  if (TweenManager* tm = TweenManager::instance()) {
    co_await tm->tween_property_async(tw, this, &CanvasItem::get_scale, &CanvasItem::set_scale,
                                      scale, duration);
  } else {
    // Without a manager both properties run on tw itself, which is then awaited.
    tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, scale, d);
    co_await tw;
  }
}

engine::Task<> SnakeUnit::spawn_async(double duration) {
  // A revived unit may still be at some other size, so the growth starts from the small scale each
  // time.
  set_scale({EPSILON, EPSILON});
  engine::Ref<engine::Tween> tw = create_tween();
  tw->set_parallel(true);
  // Back easing at the end grows a little past full size before settling.
  tw->set_trans(engine::Transition::kBack);
  tw->set_ease(engine::EaseType::kOut);
  // White also undoes the transparency pop_async leaves behind, and lets the palette tint through
  // unchanged.
  co_await _tween_async(tw, engine::Vector2(1, 1), engine::colors::kWhite, duration);
}

engine::Task<> SnakeUnit::pop_async(double duration) {
  engine::Ref<engine::Tween> tw = create_tween();
  tw->set_parallel(true);
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kIn);
  // Shrinks from whatever scale the unit has now, so it can cut short an appearing animation. The
  // node is not freed.
  co_await _tween_async(tw, engine::Vector2(EPSILON, EPSILON), engine::Color(1, 1, 1, 0), duration);
}

}  // namespace app

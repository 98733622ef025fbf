/*
 * Draws and animates a single ball and answers questions about its place among the others. The
 * shapes, picture, gradient and colour count are shared by all balls, while tint, scale and
 * progress belong to each. A ball slides, grows or shrinks through a tween that its async methods
 * wait on. Neighbours are not stored: prev and next ask the board's chain by chain_id.
 */
#include "game/g_zuma/g_zuma_ball.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/util/tween.h"
#include "game/g_zuma/g_zuma_board.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Ref;
using engine::Task;
using engine::Vector2;

int ZumaBall::color_count = 4;

const Ref<engine::Gradient>& ZumaBall::gradient() {
  static const Ref<engine::Gradient> g = [] {
    const Palette p;
    return engine::make_ref<engine::Gradient>(
        std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f},
        std::vector<engine::Color>{p.color_1, p.color_2, p.color_3, p.color_4});
  }();
  return g;
}

const Ref<engine::CircleShape2D>& ZumaBall::circle_shape() {
  static const Ref<engine::CircleShape2D> s = engine::make_ref<engine::CircleShape2D>(RADIUS);
  return s;
}

const Ref<engine::CapsuleShape2D>& ZumaBall::capsule_shape() {
  static const Ref<engine::CapsuleShape2D> s =
      engine::make_ref<engine::CapsuleShape2D>(RADIUS, HEIGHT);
  return s;
}

ZumaBall::ZumaBall() : PathFollow2D("ZumaBall") {
  set_loop(false);
  set_rotates(false);
  auto area = std::make_unique<engine::Area2D>();
  area->set_name("Area2D");
  // Found by queries only: nothing watches what it touches.
  area->set_monitoring(false);
  area->add_new_child<engine::CollisionShape2D>(circle_shape());
  _area = add_child(std::move(area));
  auto notifier = std::make_unique<engine::VisibleOnScreenNotifier2D>("VisibleOnScreenNotifier2D");
  notifier->set_rect({{-RADIUS, -RADIUS}, {DIAMETER, DIAMETER}});
  _notifier = add_child(std::move(notifier));
  _retint();
}

ZumaBall::~ZumaBall() {
  cancel_tasks();
}

void ZumaBall::set_color_index(int index) {
  _color_index = index;
  _retint();
}

// Spreads the colour indices evenly over the gradient: with 4 colours index 2 samples at 2 / 3,
// exactly the third stop, and with 6 colours index 1 samples at 0.2, between the first two. An
// index beyond the colours in play takes the last stop.
void ZumaBall::_retint() {
  // One colour in play would divide by zero: it takes the first stop.
  const int span = std::max(1, color_count - 1);
  _tint = gradient()->sample(float(std::clamp(_color_index, 0, span)) / float(span));
  queue_redraw();
}

// Changes the shared gradient but only this ball's tint; another ball keeps its old tint until its
// own _retint runs.
void ZumaBall::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  const auto colors = palette->colors();
  for (int i = 0; i < 4 && i < gradient()->get_point_count(); ++i)
    gradient()->set_color(i, colors[size_t(i)]);
  _retint();
}

const Ref<engine::Texture>& ZumaBall::picture() {
  static const Ref<engine::Texture> t = engine::Texture::from_svg_text(
      R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
<defs><radialGradient id="g" cx="38%" cy="34%" r="70%">
<stop offset="0%" stop-color="#ffffff"/><stop offset="60%" stop-color="#e6e6e6"/>
<stop offset="100%" stop-color="#9a9a9a"/></radialGradient></defs>
<circle cx="48" cy="48" r="47" fill="url(#g)"/></svg>)svg",
      int(ZumaBall::DIAMETER * 2), int(ZumaBall::DIAMETER * 2));
  return t;
}

void ZumaBall::_draw(engine::Canvas& canvas) {
  if (const Ref<engine::Texture>& t = picture()) {
    canvas.draw_texture_rect(t.get(), {{-RADIUS, -RADIUS}, {DIAMETER, DIAMETER}}, false, _tint);
  } else {
    canvas.draw_circle({}, RADIUS, _tint);
  }
}

Task<> ZumaBall::progress_async(float target, double duration) {
  Ref<engine::Tween> tw = create_tween();
  tw->tween_method([this](float p) { set_progress(p); }, get_progress(), target, duration);
  co_await tw;
  progressed.emit();
}

Ref<engine::Tween> ZumaBall::_tween_scale(float to) {
  Ref<engine::Tween> tw = create_tween();
  tw->tween_property(this, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     Vector2(to, to), pop_duration)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  return tw;
}

Task<> ZumaBall::grow_async() {
  // Set to zero before the tween begins, or the ball could show at full size first. The board's
  // reset_async waits for grew.
  set_scale({0, 0});
  Ref<engine::Tween> tw = _tween_scale(1);
  co_await tw;
  grew.emit();
}

// The ball leaves the game before it starts to shrink: without a chain_id the board takes no shot
// against it and prev and next give null, and on collision layer 0 shape queries pass it by.
Task<> ZumaBall::pop_async() {
  chain_id = -1;
  if (_area) _area->set_collision_layer(0);
  Ref<engine::Tween> tw = _tween_scale(0);
  co_await tw;
  queue_free();
}

ZumaBall* ZumaBall::get_overlapping_ball() const {
  engine::PhysicsWorld* world = engine::PhysicsWorld::of(get_tree());
  if (!world) return nullptr;
  engine::PhysicsWorld::ShapeQuery q;
  q.shape = capsule_shape();
  q.transform = get_global_transform();
  q.bodies = false;
  q.areas = true;
  // Room for two hits, as one may be this ball's own area. The first other hit decides: if it does
  // not belong to a ball, the result is null.
  q.max_results = 2;
  for (const auto& hit : world->intersect_shape(q)) {
    if (hit.collider == _area) continue;
    return hit.collider ? dynamic_cast<ZumaBall*>(hit.collider->get_parent()) : nullptr;
  }
  return nullptr;
}

// ball_node turns an id outside its range into null, so a negative id from the chain means no
// neighbour here.
ZumaBall* ZumaBall::prev() const {
  ZumaBoard* b = board.get();
  return b && chain_id >= 0 ? b->ball_node(b->chain().prev_ball(chain_id)) : nullptr;
}

ZumaBall* ZumaBall::next() const {
  ZumaBoard* b = board.get();
  return b && chain_id >= 0 ? b->ball_node(b->chain().next_ball(chain_id)) : nullptr;
}

}  // namespace app

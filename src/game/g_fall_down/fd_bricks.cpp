/*
 * Raises one body that carries all the bricks as child shapes, so a brick's own position changes
 * only when it is laid out or recycled. A brick whose notifier reports it off screen is moved
 * below `_bottom` and becomes the new `_bottom`, which lets a fixed number of bricks serve an
 * endless fall. `_resetting` holds recycling back while a reset moves everything.
 */
#include "game/g_fall_down/fd_bricks.h"

#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Vector2;

FdBrick::FdBrick() {
  set_name("FdBrick");
  _rect = engine::make_ref<engine::RectangleShape2D>(Vector2{_width, HEIGHT});
  set_shape(_rect);
  _sprite = add_new_child<engine::Polygon2D>();
  _sprite->set_name("Sprite");
  // One unit wide, so `set_width` can use the width directly as the horizontal scale.
  _sprite->set_polygon(
      {{-0.5f, -HEIGHT / 2}, {0.5f, -HEIGHT / 2}, {0.5f, HEIGHT / 2}, {-0.5f, HEIGHT / 2}});
  _notifier = add_new_child<engine::VisibleOnScreenNotifier2D>();
  _notifier->set_name("Notifier");
  set_width(_width);
  _update_color();
}

void FdBrick::_ready() {
  _notifier->screen_entered.connect(this, [this] { screen_entered.emit(); });
  _notifier->screen_exited.connect(this, [this] { screen_exited.emit(); });
}

// The drawn shape, the collision shape and the on-screen area must change together, or the ball
// would touch something other than what is seen.
void FdBrick::set_width(float width) {
  _width = width;
  _sprite->set_scale({width, 1});
  _rect->set_size({width, HEIGHT});
  _notifier->set_rect({{-width / 2, -HEIGHT / 2}, {width, HEIGHT}});
}

void FdBrick::hit() {
  _hit = true;
  _update_color();
}

void FdBrick::reset() {
  _hit = false;
  _update_color();
}

void FdBrick::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _color = palette->color_1;
  _hit_color = palette->color_4;
  _update_color();
}

void FdBrick::_update_color() {
  _sprite->set_color(_hit ? _hit_color : _color);
}

FdBrickSet::FdBrickSet() {
  set_name("FdBrickSet");
  // `capacity` is read during construction, so setting it later adds no bricks. `_layout` needs at
  // least one.
  for (int i = 0; i < capacity; ++i) {
    FdBrick* b = add_new_child<FdBrick>();
    b->set_name("FdBrick" + std::to_string(i));
    _bricks.push_back(b);
  }
}

FdBrickSet::~FdBrickSet() {
  cancel_tasks();
}

void FdBrickSet::_ready() {
  _start = get_position();
  _speed = init_speed;
  for (FdBrick* b : _bricks)
    b->screen_exited.connect(this, [this, b] {
      if (!_resetting) _recycle(b);
    });
  _layout();
}

// Takes shape indices to follow the order in which the bricks were added.
FdBrick* FdBrickSet::brick_at(int shape_index) const {
  if (shape_index < 0 || size_t(shape_index) >= _bricks.size()) return nullptr;
  return _bricks[size_t(shape_index)];
}

float FdBrickSet::_random_x() {
  engine::Random& r = _random ? *_random : _own_random;
  // Centred on the set's origin: a spread of 720 gives -360 to 360.
  return float(r.uniform(-spread / 2, spread / 2));
}

float FdBrickSet::_random_width() {
  engine::Random& r = _random ? *_random : _own_random;
  return float(r.uniform(min_width, max_width));
}

void FdBrickSet::_layout() {
  set_position(_start);
  // The first brick is never shifted sideways, so it sits right at the set's origin; brick 3 lies
  // 3 × 80 = 240 below it.
  _bricks[0]->set_position({0, 0});
  for (size_t i = 1; i < _bricks.size(); ++i) {
    _bricks[i]->set_position({_random_x(), float(i) * separation});
    _bricks[i]->set_width(_random_width());
  }
  _bottom = _bricks.back();
}

engine::Task<> FdBrickSet::reset_async(bool reposition) {
  _speed = init_speed;
  for (FdBrick* b : _bricks) b->reset();
  // Without `reposition` the bricks stay where they are and only speed and hit marks are reset.
  if (!reposition) co_return;
  // Set before the layout because moving bricks can itself trigger exit signals, which would
  // recycle them out of the fresh rows.
  _resetting = true;
  _layout();
  if (engine::SceneTree* tree = get_tree()) co_await tree->create_timer(0.2, false);
  _resetting = false;
}

void FdBrickSet::_recycle(FdBrick* brick) {
  const float y =
      _bottom->get_position().y + float(fd::row_spacing(separation, _speed, init_speed));
  brick->set_position({_random_x(), y});
  brick->set_width(_random_width());
  brick->reset();
  _bottom = brick;
}

void FdBrickSet::_physics_process(double delta) {
  _speed = fd::rising_speed_after(_speed, delta, mode == Mode::ENDLESS, speed_increment);
  translate({0, -float(_speed * delta)});
}

}  // namespace app

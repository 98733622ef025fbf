/*
 * Builds a pin as one circle-shaped trigger, keeps its collision bits in step with its state, and
 * paints its stick and head. The constructor goes through set_state, so a new pin starts with
 * layer and mask 0. Changes to colours or stick only store values and ask for a redraw; _draw
 * reads them later.
 */
#include "game/g_coreball/coreball_pin.h"

#include "engine/physics/collision_object_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/canvas.h"
#include "game/g_coreball/coreball_rules.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
// One shape serves every pin.
const engine::Ref<engine::Shape2D>& head_shape() {
  static const engine::Ref<engine::Shape2D> shape =
      engine::make_ref<engine::CircleShape2D>(coreball::PIN_HEAD_RADIUS);
  return shape;
}
}  // namespace

CoreballPin::CoreballPin() {
  set_name("CoreballPin");
  add_new_child<engine::CollisionShape2D>(head_shape())->set_name("Head");
  set_state(State::QUEUED);
}

void CoreballPin::set_state(State state) {
  _state = state;
  const uint32_t bits = state == State::QUEUED ? 0u : 1u;
  set_collision_layer(bits);
  set_collision_mask(bits);
}

void CoreballPin::show_stick() {
  if (_stick_shown) return;
  _stick_shown = true;
  queue_redraw();
}

void CoreballPin::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _head_color = palette->color_2;
  _stick_color = palette->color_3;
  queue_redraw();
}

void CoreballPin::_draw(engine::Canvas& canvas) {
  // The stick is drawn first so that the head covers its end at the centre.
  if (_stick_shown) canvas.draw_line({0, 0}, {0, -STICK_LENGTH}, _stick_color, 4, true);
  canvas.draw_circle({0, 0}, coreball::PIN_HEAD_RADIUS, _head_color, true, -1, true);
}

}  // namespace app

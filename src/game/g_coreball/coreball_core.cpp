/*
 * Assembles the core from a trigger area, a pin container and a label, and moves pins into the
 * container. An arriving pin is only reported through pin_entered; it sticks when add_pin is
 * called. From then on rotate_container carries it round with the others.
 */
#include "game/g_coreball/coreball_core.h"

#include <memory>

#include "engine/physics/collision_object_2d.h"
#include "engine/physics/shape_2d.h"
#include "engine/render/canvas.h"
#include "game/g_coreball/coreball_pin.h"
#include "game/g_coreball/coreball_rules.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

CoreballCore::CoreballCore() : engine::Node2D("CoreballCore") {
  _area = add_new_child<engine::Area2D>();
  _area->set_name("CoreArea");
  // An arriving head touches it where the starting pins' heads stand.
  _area->add_new_child<engine::CollisionShape2D>(
      engine::make_ref<engine::CircleShape2D>(RADIUS - coreball::PIN_HEAD_RADIUS));
  // Only this node is turned, so the label stays upright while the pins go round.
  _pin_container = add_new_child<engine::Node2D>("PinContainer");
  _label = add_new_child<engine::Label>("CountLabel");
  _label->set_position({-DISC_RADIUS, -DISC_RADIUS});
  _label->set_size({2 * DISC_RADIUS, 2 * DISC_RADIUS});
  _label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE * 2);
  _label->set_text("0");
}

void CoreballCore::_ready() {
  _area->area_entered.connect(this, [this](engine::Area2D* other) {
    // Areas that are not pins are ignored.
    if (auto* pin = dynamic_cast<CoreballPin*>(other)) pin_entered.emit(pin);
  });
}

void CoreballCore::add_pin(CoreballPin* pin) {
  if (!pin) return;
  pin->set_state(CoreballPin::State::ATTACHED);
  engine::Node* parent = pin->get_parent();
  // A pin already in the container keeps its place and only gets the state and the stick.
  if (parent && parent != _pin_container) {
    // Read before the move and written back after it, because the local values would mean
    // something else under a turned container. With the container at 90 degrees, an upright pin
    // ends with a local rotation of -90.
    const engine::Vector2 at = pin->get_global_position();
    const float angle = pin->get_global_rotation();
    // `owned` holds the pin between the two parents; dropping the result would destroy it.
    std::unique_ptr<engine::Node> owned = parent->remove_child(pin);
    _pin_container->add_child(std::move(owned));
    pin->set_global_position(at);
    pin->set_global_rotation(angle);
  }
  pin->show_stick();
}

CoreballPin* CoreballCore::add_pin(std::unique_ptr<CoreballPin> pin) {
  if (!pin) return nullptr;
  // Nothing is converted here, so the caller places the pin in container coordinates beforehand.
  pin->set_state(CoreballPin::State::ATTACHED);
  CoreballPin* added = _pin_container->add_child(std::move(pin));
  added->show_stick();
  return added;
}

void CoreballCore::rotate_container(float angle) {
  _pin_container->rotate(angle);
}

void CoreballCore::set_text(const std::string& text) {
  _label->set_text(text);
}

void CoreballCore::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _disc_color = palette->color_1;
  _label->add_theme_color_override("font_color", palette->text_color);
  queue_redraw();
}

void CoreballCore::_draw(engine::Canvas& canvas) {
  canvas.draw_circle({0, 0}, DISC_RADIUS, _disc_color, true, -1, true);
}

}  // namespace app

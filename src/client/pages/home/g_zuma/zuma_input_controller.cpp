/*
 * Turns touches and keys into shooter actions. _gui_input stores the touch relative to the
 * screen's centre and switches processing on from press to release; meanwhile _process turns the
 * shooter every frame, so is_aiming() is simply the processing flag. Call reset() once shooter is
 * set and again when the screen size changes.
 */
#include "client/pages/home/g_zuma/zuma_input_controller.h"

#include <cmath>

#include "engine/input/input_event.h"
#include "engine/scene2d/viewport.h"
#include "game/g_zuma/g_zuma_shooter.h"
#include "global/gui/gui_style.h"

namespace app {

ZumaInputController::ZumaInputController(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  _shooter_mask = add_new_child<engine::Button>("ShooterMask");
  _shooter_mask->set_flat(true);
  _shooter_mask->set_size({MASK_SIZE, MASK_SIZE});
  _shooter_mask->add_theme_stylebox_override("focus", gui_style::no_focus());
}

void ZumaInputController::_ready() {
  set_process(false);
  _shooter_mask->pressed.connect(this, [this] {
    // Detached: nothing here waits for the swap to finish.
    if (shooter) shooter->swap_ball_async().detach();
  });
}

engine::Vector2 ZumaInputController::_half_screen() const {
  const engine::Viewport* vp = get_tree() ? engine::Viewport::of(get_tree()) : nullptr;
  return (vp ? vp->get_visible_size() : engine::Viewport::kDesignSize) / 2;
}

void ZumaInputController::reset() {
  if (!shooter) return;
  // Centres the button on the shooter. On a 720 by 1280 screen with the shooter at (0, 400) its
  // corner lands at (296, 976).
  _shooter_mask->set_position(_half_screen() + shooter->get_position() -
                              _shooter_mask->get_size() / 2);
}

void ZumaInputController::_gui_input(engine::InputEvent& event) {
  if (auto* touch = event.as<engine::InputEventScreenTouch>()) {
    accept_event();
    _touch = touch->position - _half_screen();
    if (!shooter) return;
    if (touch->pressed) {
      set_process(true);
      shooter->set_line_visible(true);
      _aim();
    } else {
      set_process(false);
      // There is no _aim() on release, so the ball leaves in the facing of the last aimed frame.
      shooter->shoot();
      shooter->set_line_visible(false);
    }
  } else if (auto* drag = event.as<engine::InputEventScreenDrag>()) {
    accept_event();
    _touch = drag->position - _half_screen();
  }
}

void ZumaInputController::_process(double) {
  _aim();
}

void ZumaInputController::_aim() {
  if (!shooter) return;
  // The shooter faces along its up axis: a quarter turn past looking at the point.
  const engine::Vector2 d = _touch - shooter->get_position();
  // A touch on the shooter's own position has no direction, so the facing is kept.
  if (d.length_squared() < 1e-6f) return;
  // For a point straight above, atan2 gives -pi/2 and the sum is 0, the unturned pose.
  shooter->set_rotation(std::atan2(d.y, d.x) + float(M_PI / 2));
}

void ZumaInputController::_unhandled_input(engine::InputEvent& event) {
  if (!shooter || !can_process() || !is_visible_in_tree()) return;
  const auto* key = event.as<engine::InputEventKey>();
  if (!key || !key->is_pressed()) return;
  if (key->is_key("Up") || key->is_key("Down") || key->is_key("Left") || key->is_key("Right")) {
    shooter->shoot();
    event.set_handled();
  }
}

}  // namespace app

/*
 * Turns touches, drags and keys into button signals and keeps the toggle state in step with the
 * button's group. One finger at a time owns the button, from its press to its release, a disable
 * or the control's exit. A tap, a key and press() meet in _fire(), which changes the toggle state
 * before it announces the press. Handlers may destroy the button, so weak references are tested
 * between signals.
 */
#include "engine/ui/base_button.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/input_event.h"

namespace engine {

Signal<BaseButton*>& BaseButton::any_pressed() {
  static Signal<BaseButton*> signal;
  return signal;
}

BaseButton::BaseButton(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
  set_focus_mode(kFocusAll);
}

BaseButton::~BaseButton() {
  if (_group) _group->_remove(this);
}

void BaseButton::set_disabled(bool disabled) {
  if (disabled == _disabled) return;
  _disabled = disabled;
  if (disabled && _held) {
    // Ending the hold here makes the finger's later release return early in _gui_input, so it
    // neither fires nor sends a second button_up.
    _held = false;
    _inside = false;
    button_up.emit();
  }
  _status_changed();
}

void BaseButton::set_toggle_mode(bool on) {
  if (on == _toggle_mode) return;
  _toggle_mode = on;
  // The state is dropped without a `toggled` signal.
  if (!on) _toggled_on = false;
  _status_changed();
}

bool BaseButton::is_pressed() const {
  return _toggle_mode ? _toggled_on : (_held && _inside);
}

// With A turned on while B is on, A's flag is set first, then B is released, so B's toggled(false)
// goes out before A's toggled(true). B sends its signal even when `signal` is false for A.
void BaseButton::_set_toggle_state(bool on, bool signal) {
  if (!_toggle_mode || on == _toggled_on) return;
  _toggled_on = on;
  if (on && _group) _group->_release_others(this);
  _status_changed();
  if (signal) {
    Weak<BaseButton> alive(this);
    _toggled(on);
    if (alive) toggled.emit(on);
  }
}

void BaseButton::set_pressed(bool on) {
  _set_toggle_state(on, true);
}

void BaseButton::set_pressed_no_signal(bool on) {
  _set_toggle_state(on, false);
}

void BaseButton::set_button_group(std::shared_ptr<ButtonGroup> group) {
  if (group == _group) return;
  if (_group) _group->_remove(this);
  _group = std::move(group);
  if (_group) {
    _group->_add(this);
    if (_toggled_on) _group->_release_others(this);
  }
}

BaseButton::DrawMode BaseButton::get_draw_mode() const {
  if (_disabled) return DrawMode::kDisabled;
  // A held finger that slid off still draws as pressed with _keep_pressed_outside, although
  // is_pressed() is false outside toggle mode.
  const bool down = _held && (_inside || _keep_pressed_outside);
  const bool on = down || (_toggle_mode && _toggled_on);
  if (is_hovered() && !_held) return on ? DrawMode::kHoverPressed : DrawMode::kHover;
  return on ? DrawMode::kPressed : DrawMode::kNormal;
}

void BaseButton::press() {
  if (!_disabled) _fire();
}

void BaseButton::_fire() {
  Weak<BaseButton> alive(this);
  if (_toggle_mode) {
    if (_toggled_on) {
      // In a group that keeps one pressed, tapping the pressed one changes nothing.
      if (!_group || _group->is_allow_unpress()) _set_toggle_state(false, true);
    } else {
      _set_toggle_state(true, true);
    }
    if (!alive) return;
    // The local copy keeps the group alive through the emit, even if a handler destroys the
    // button. The signal goes out even when the tap left the state unchanged.
    if (auto g = _group) g->pressed.emit(this);
    if (!alive) return;
  }
  _pressed();
  if (!alive) return;
  pressed.emit();
  if (!alive) return;
  any_pressed().emit(this);
}

void BaseButton::_gui_input(InputEvent& event) {
  if (auto* t = event.as<InputEventScreenTouch>()) {
    if (t->pressed) {
      accept_event();
      // A second finger is accepted but does not replace _finger, so only the first one's release
      // counts.
      if (_disabled || _held) return;
      _held = true;
      _inside = true;
      _finger = t->index;
      _status_changed();
      Weak<BaseButton> alive(this);
      button_down.emit();
      if (alive && _action_mode == ActionMode::kPress) _fire();
      return;
    }
    if (!_held || t->index != _finger) return;
    accept_event();
    // A canceled touch counts as outside: button_up is sent, but nothing fires.
    const bool inside = !t->canceled && _has_point(t->position);
    _held = false;
    _inside = false;
    _status_changed();
    Weak<BaseButton> alive(this);
    button_up.emit();
    // _disabled is read again because a button_up handler may just have set it.
    if (alive && inside && !_disabled && _action_mode == ActionMode::kRelease) _fire();
    return;
  }
  if (auto* d = event.as<InputEventScreenDrag>()) {
    if (!_held || d->index != _finger) return;
    accept_event();
    const bool inside = _has_point(d->position);
    if (inside != _inside) {
      _inside = inside;
      _status_changed();
    }
    return;
  }
  if (auto* k = event.as<InputEventKey>()) {
    // Enter or Space on a focused button fires it.
    if (k->pressed && !k->echo && !_disabled &&
        (k->keycode == SDLK_RETURN || k->keycode == SDLK_KP_ENTER || k->keycode == SDLK_SPACE)) {
      accept_event();
      _fire();
    }
  }
}

void BaseButton::_control_exiting() {
  // Unlike set_disabled(), this ends the hold without sending button_up.
  if (_held) {
    _held = false;
    _inside = false;
  }
}

// ---- group ---------------------------------------------------------------------------------

void ButtonGroup::_add(BaseButton* b) {
  _buttons.emplace_back(b);
}

void ButtonGroup::_remove(BaseButton* b) {
  // Entries whose button is already gone are swept out in the same pass.
  std::erase_if(_buttons, [b](const Weak<BaseButton>& w) { return !w || w.get() == b; });
}

BaseButton* ButtonGroup::get_pressed_button() const {
  for (auto& w : _buttons)
    if (BaseButton* b = w.get(); b && b->_toggled_on) return b;
  return nullptr;
}

std::vector<BaseButton*> ButtonGroup::get_buttons() const {
  std::vector<BaseButton*> out;
  for (auto& w : _buttons)
    if (BaseButton* b = w.get()) out.push_back(b);
  return out;
}

void ButtonGroup::_release_others(BaseButton* keep) {
  for (BaseButton* b : get_buttons())
    if (b != keep && b->_toggled_on) b->_set_toggle_state(false, true);
}

}  // namespace engine

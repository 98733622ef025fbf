#pragma once
// The behaviour shared by every button: a tap (press and release inside) fires `pressed`;
// `button_down`/`button_up` follow the finger; a disabled button ignores taps but still takes
// them (nothing below fires). In toggle mode a tap flips the state and `toggled(bool)` is sent
// only on a real change, from a tap or from set_pressed(); set_pressed_no_signal() changes it
// silently. In a ButtonGroup one button at most is pressed.
//
// Every fired button is also announced on BaseButton::any_pressed() (the sound service plays a
// click for those whose play_click is on).
#include <memory>

#include "engine/ui/control.h"

namespace engine {

class ButtonGroup;

class BaseButton : public Control {
 public:
  enum class ActionMode { kPress, kRelease };
  enum class DrawMode { kNormal, kPressed, kHover, kDisabled, kHoverPressed };

  explicit BaseButton(std::string name = {});
  ~BaseButton() override;

  void set_disabled(bool disabled);
  bool is_disabled() const { return _disabled; }
  void set_toggle_mode(bool on);
  bool is_toggle_mode() const { return _toggle_mode; }
  // Toggle mode only: sends `toggled` when the state changes (and releases the group's other
  // button when pressing).
  void set_pressed(bool pressed);
  void set_pressed_no_signal(bool pressed);
  // The toggle state, or whether the finger holds the button down.
  bool is_pressed() const;
  // Fires on the press instead of on the release.
  void set_action_mode(ActionMode mode) { _action_mode = mode; }
  ActionMode get_action_mode() const { return _action_mode; }
  // Keeps the pressed look while the finger slides off it (the release still must be inside).
  void set_keep_pressed_outside(bool on) { _keep_pressed_outside = on; }

  void set_button_group(std::shared_ptr<ButtonGroup> group);
  const std::shared_ptr<ButtonGroup>& get_button_group() const { return _group; }

  // Whether the click sound plays when the button fires (on by default).
  void set_play_click(bool on) { play_click = on; }
  bool play_click = true;

  DrawMode get_draw_mode() const;
  // Fires the button as a tap would (for code and keyboard).
  void press();

  Signal<> pressed;
  Signal<> button_down;
  Signal<> button_up;
  Signal<bool> toggled;

  // Every button's firing, after its own `pressed`.
  static Signal<BaseButton*>& any_pressed();

  void _gui_input(InputEvent& event) override;

 protected:
  // Overridable reactions, before the signals are sent.
  virtual void _pressed() {}
  virtual void _toggled(bool on) {}
  // The look changed (state, hover, press).
  virtual void _status_changed() { queue_redraw(); }
  void _hover_changed(bool) override { _status_changed(); }
  void _control_exiting() override;

 private:
  friend class ButtonGroup;
  void _fire();
  void _set_toggle_state(bool pressed, bool signal);

  bool _disabled = false;
  bool _toggle_mode = false;
  bool _toggled_on = false;
  bool _held = false;    // a finger pressed it and is still down
  bool _inside = false;  // and is over it
  int _finger = -1;
  ActionMode _action_mode = ActionMode::kRelease;
  bool _keep_pressed_outside = false;
  std::shared_ptr<ButtonGroup> _group;
};

// Buttons of which at most one is pressed. Without allow_unpress a tap on the pressed button
// keeps it pressed (once one is pressed, one stays pressed); with it, the tap releases it and
// none is pressed.
class ButtonGroup : public RefCounted {
 public:
  void set_allow_unpress(bool on) { _allow_unpress = on; }
  bool is_allow_unpress() const { return _allow_unpress; }
  BaseButton* get_pressed_button() const;
  std::vector<BaseButton*> get_buttons() const;

  // A button of the group was tapped.
  Signal<BaseButton*> pressed;

 private:
  friend class BaseButton;
  void _add(BaseButton* b);
  void _remove(BaseButton* b);
  // Releases every other button (with their `toggled(false)`).
  void _release_others(BaseButton* keep);

  std::vector<Weak<BaseButton>> _buttons;
  bool _allow_unpress = false;
};

}  // namespace engine

#pragma once
// Input events as game code and controls see them. Positions are in design units (the
// viewport's coordinates), never window pixels. The pointer model: touches and drags for
// everyone (the desktop mouse is finger 0, marked emulated); mouse button and motion events
// only for code that asks for them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class InputEventType {
  kScreenTouch,
  kScreenDrag,
  kMouseButton,
  kMouseMotion,
  kKey,
  kText,         // committed text (typing, IME result)
  kTextEditing,  // IME composition in progress
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  constexpr bool operator==(const KeyModifiers&) const = default;
  constexpr bool any() const { return shift || ctrl || alt || meta; }
};

class InputEvent {
 public:
  virtual ~InputEvent() = default;

  InputEventType get_type() const { return _type; }
  virtual bool is_pressed() const { return false; }
  virtual bool is_echo() const { return false; }
  // Pointer events (touch, drag, mouse) have a position.
  virtual bool is_pointer() const { return false; }
  virtual Vector2 get_position() const { return {}; }
  virtual void set_position(Vector2) {}

  // A handled event goes no further along the dispatch.
  void set_handled(bool handled = true) { _handled = handled; }
  bool is_handled() const { return _handled; }
  // The controls' name for set_handled().
  void accept() { _handled = true; }

  // Seconds on the input clock (SDL ticks in a window, the virtual clock headless).
  double get_timestamp() const { return _timestamp; }
  void set_timestamp(double t) { _timestamp = t; }

  virtual std::unique_ptr<InputEvent> duplicate() const = 0;
  // Maps positions by `t` (relative motion and velocity by its basis), in place.
  virtual void apply_transform(const Transform2D& t) {}
  // A copy with positions mapped by `t`: pass the inverse of an item's global transform to get
  // the event in the item's own coordinates.
  std::unique_ptr<InputEvent> xformed_by(const Transform2D& t) const {
    auto copy = duplicate();
    copy->apply_transform(t);
    return copy;
  }

  // For logs and test messages.
  virtual std::string to_string() const = 0;

  template <typename T>
  T* as() {
    return _type == T::kType ? static_cast<T*>(this) : nullptr;
  }
  template <typename T>
  const T* as() const {
    return _type == T::kType ? static_cast<const T*>(this) : nullptr;
  }

 protected:
  explicit InputEvent(InputEventType type) : _type(type) {}
  InputEvent(const InputEvent&) = default;

 private:
  InputEventType _type;
  bool _handled = false;
  double _timestamp = 0;
};

// A finger went down or up. The desktop mouse's left button is finger 0 with `emulated`.
class InputEventScreenTouch : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kScreenTouch;
  InputEventScreenTouch() : InputEvent(kType) {}
  InputEventScreenTouch(int index, Vector2 position, bool pressed)
      : InputEvent(kType), index(index), position(position), pressed(pressed) {}

  int index = 0;
  Vector2 position;
  bool pressed = false;
  // A release that did not come from the finger lifting (focus lost, window hidden).
  bool canceled = false;
  bool emulated = false;

  bool is_pressed() const override { return pressed; }
  bool is_pointer() const override { return true; }
  Vector2 get_position() const override { return position; }
  void set_position(Vector2 p) override { position = p; }
  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventScreenTouch>(*this);
  }
  void apply_transform(const Transform2D& t) override { position = t.xform(position); }
  std::string to_string() const override;
};

// A finger that is down moved. `velocity` is in design units per second, estimated from the
// event timestamps over the last tenth of a second.
class InputEventScreenDrag : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kScreenDrag;
  InputEventScreenDrag() : InputEvent(kType) {}

  int index = 0;
  Vector2 position;
  Vector2 relative;
  Vector2 velocity;
  bool emulated = false;

  bool is_pointer() const override { return true; }
  Vector2 get_position() const override { return position; }
  void set_position(Vector2 p) override { position = p; }
  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventScreenDrag>(*this);
  }
  void apply_transform(const Transform2D& t) override {
    position = t.xform(position);
    relative = t.basis_xform(relative);
    velocity = t.basis_xform(velocity);
  }
  std::string to_string() const override;
};

enum MouseButton : int {
  kMouseButtonNone = 0,
  kMouseButtonLeft = 1,
  kMouseButtonRight = 2,
  kMouseButtonMiddle = 3,
  kMouseButtonWheelUp = 4,
  kMouseButtonWheelDown = 5,
  kMouseButtonWheelLeft = 6,
  kMouseButtonWheelRight = 7,
};
// Bit of a button in a button mask.
constexpr int mouse_button_bit(int button) {
  return button > 0 ? 1 << (button - 1) : 0;
}

// Only for code that asks (see InputDispatcher::set_mouse_events_enabled).
class InputEventMouseButton : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kMouseButton;
  InputEventMouseButton() : InputEvent(kType) {}

  int button_index = kMouseButtonNone;
  int button_mask = 0;  // buttons held after this event
  Vector2 position;
  bool pressed = false;
  bool double_click = false;
  float factor = 1;  // wheel steps
  KeyModifiers modifiers;

  bool is_pressed() const override { return pressed; }
  bool is_pointer() const override { return true; }
  Vector2 get_position() const override { return position; }
  void set_position(Vector2 p) override { position = p; }
  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventMouseButton>(*this);
  }
  void apply_transform(const Transform2D& t) override { position = t.xform(position); }
  std::string to_string() const override;
};

class InputEventMouseMotion : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kMouseMotion;
  InputEventMouseMotion() : InputEvent(kType) {}

  int button_mask = 0;
  Vector2 position;
  Vector2 relative;
  Vector2 velocity;
  KeyModifiers modifiers;

  bool is_pointer() const override { return true; }
  Vector2 get_position() const override { return position; }
  void set_position(Vector2 p) override { position = p; }
  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventMouseMotion>(*this);
  }
  void apply_transform(const Transform2D& t) override {
    position = t.xform(position);
    relative = t.basis_xform(relative);
    velocity = t.basis_xform(velocity);
  }
  std::string to_string() const override;
};

// A key. `key_name` is SDL's name of the key ("Left", "Space", "Return", "Escape", "A").
class InputEventKey : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kKey;
  InputEventKey() : InputEvent(kType) {}

  int32_t keycode = 0;   // SDL_Keycode
  int32_t scancode = 0;  // SDL_Scancode (the physical key)
  std::string key_name;
  bool pressed = false;
  bool echo = false;  // a repeat of a held key
  KeyModifiers modifiers;

  bool is_pressed() const override { return pressed; }
  bool is_echo() const override { return echo; }
  // Compares with SDL's key name, ignoring case ("left" matches "Left").
  bool is_key(std::string_view name) const;
  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventKey>(*this);
  }
  std::string to_string() const override;
};

// Text typed or committed by an input method, UTF-8.
class InputEventText : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kText;
  InputEventText() : InputEvent(kType) {}
  explicit InputEventText(std::string t) : InputEvent(kType), text(std::move(t)) {}

  std::string text;

  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventText>(*this);
  }
  std::string to_string() const override;
};

// The input method's composition (not yet committed); empty text ends it.
class InputEventTextEditing : public InputEvent {
 public:
  static constexpr InputEventType kType = InputEventType::kTextEditing;
  InputEventTextEditing() : InputEvent(kType) {}

  std::string text;
  int cursor = 0;     // in characters
  int selection = 0;  // characters selected after the cursor

  std::unique_ptr<InputEvent> duplicate() const override {
    return std::make_unique<InputEventTextEditing>(*this);
  }
  std::string to_string() const override;
};

}  // namespace engine

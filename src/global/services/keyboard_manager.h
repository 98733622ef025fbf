#pragma once
// On Android, mirrors the text field being edited just above the on-screen keyboard, so the
// user sees what is typed. On any other platform the service removes itself at start. It acts
// on its own; nothing calls it by name.
//
// A field that takes the focus becomes the field being edited: the mirror layer shows and, every
// frame, takes the field's text and caret and sits with its top at window height - keyboard
// height - mirror height. Once the keyboard has opened and closes again (height 0), the field
// sends text_submitted with the mirror's text and the mirror is emptied and hidden. Platforms
// report the keyboard's height some frames after the focus, so the mirror waits for it to open;
// a keyboard that has not opened within KEYBOARD_OPEN_TIMEOUT ends the edit the same way.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/node.h"
#include "global/autoload.h"

namespace engine {
class CanvasLayer;
class Control;
class LineEdit;
}  // namespace engine

namespace app {

class KeyboardManager : public engine::Node, public Autoload<KeyboardManager> {
 public:
  // Where the service works.
  static constexpr std::array<const char*, 1> PLATFORMS{"Android"};
  // Drawing layer of the mirror.
  static constexpr int LAYER = 128;
  static constexpr float MIRROR_MIN_HEIGHT = 72;
  static constexpr double KEYBOARD_OPEN_TIMEOUT = 0.5;

  KeyboardManager();
  ~KeyboardManager() override;

  static bool works_on(const std::string& platform);

  // The field being edited, or null.
  engine::LineEdit* get_editing() const { return _editing.get(); }
  // Null off the supported platforms.
  engine::LineEdit* get_mirror() const { return _mirror; }
  engine::CanvasLayer* get_layer() const { return _layer; }

  void _enter_tree() override;
  void _exit_tree() override;
  void _ready() override;
  void _process(double delta) override;

 private:
  void _build();
  void _on_focus_changed(engine::Control* control);
  void _begin(engine::LineEdit* field);
  // Empties and hides the mirror; with submit, the field first sends the mirror's text.
  void _end(bool submit);
  void _place_mirror();

  bool _works = false;
  engine::CanvasLayer* _layer = nullptr;
  engine::LineEdit* _mirror = nullptr;
  engine::Weak<engine::LineEdit> _editing;
  bool _keyboard_seen = false;
  double _waited = 0;
  engine::Weak<engine::Object> _gui;
};

}  // namespace app

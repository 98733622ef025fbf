/*
 * Mirrors the text field in focus into a second field that sits above the on-screen keyboard. A
 * focus change starts an edit in _begin, _process then copies text and caret and watches the
 * keyboard's height each frame, and _end closes the edit and may submit it. Processing is switched
 * on just for the time of an edit. The edited field and the Gui are held weakly, so either may be
 * freed at any time.
 */
#include "global/services/keyboard_manager.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/os/os.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/scene2d/viewport.h"
#include "engine/ui/gui.h"
#include "engine/ui/line_edit.h"

namespace app {

using engine::LineEdit;

KeyboardManager::KeyboardManager() : Node("KeyboardManager") {
  set_process(false);
}

KeyboardManager::~KeyboardManager() = default;

bool KeyboardManager::works_on(const std::string& platform) {
  return std::find(PLATFORMS.begin(), PLATFORMS.end(), platform) != PLATFORMS.end();
}

void KeyboardManager::_enter_tree() {
  _works = works_on(engine::os().get_name());
  if (!_works) return;
  // Built once: a node that leaves the tree and enters again keeps its layer and mirror, but must
  // connect to the Gui anew.
  if (!_layer) _build();
  engine::Gui* gui = engine::Gui::of(get_tree());
  _gui = gui;
  gui->focus_changed.connect(this, &KeyboardManager::_on_focus_changed);
}

void KeyboardManager::_exit_tree() {
  if (engine::Object* gui = _gui.get())
    static_cast<engine::Gui*>(gui)->focus_changed.disconnect(this,
                                                             &KeyboardManager::_on_focus_changed);
  _gui.reset();
  // Leaving the tree drops the edit without submitting, so no handler runs during the teardown.
  if (_editing) _end(false);
}

void KeyboardManager::_ready() {
  // _enter_tree has already set _works by now; it built and connected nothing on an unsupported
  // platform.
  if (!_works) queue_free();
}

void KeyboardManager::_build() {
  _layer = add_new_child<engine::CanvasLayer>("MirrorLayer", LAYER);
  _layer->hide();
  _mirror = _layer->add_new_child<LineEdit>("Mirror");
  // Shown only: the focus and the taps stay with the field being edited.
  _mirror->set_focus_mode(engine::Control::kFocusNone);
  _mirror->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _mirror->set_custom_minimum_size({0, MIRROR_MIN_HEIGHT});
}

void KeyboardManager::_on_focus_changed(engine::Control* control) {
  auto* field = dynamic_cast<LineEdit*>(control);
  // Focus on something that is not a LineEdit, or its loss, does not end an edit; the keyboard
  // closing does.
  if (!field || field == _mirror || field == _editing.get()) return;
  _begin(field);
}

void KeyboardManager::_begin(LineEdit* field) {
  // Moving straight to another field replaces the old one, which sends no text_submitted.
  _editing = field;
  _keyboard_seen = false;
  _waited = 0;
  _mirror->set_text(field->get_text());
  _mirror->set_caret_column(field->get_caret_column());
  _layer->show();
  _place_mirror();
  set_process(true);
  // The keyboard's height is checked from the focus on, beginning now.
  _process(0);
}

void KeyboardManager::_process(double delta) {
  LineEdit* field = _editing.get();
  if (!field || !field->is_inside_tree()) {
    _end(false);
    return;
  }
  // Copied before the height is checked, so the text that _end submits includes this frame's
  // typing. Setting only on a difference spares needless updates of the mirror.
  if (field->get_text() != _mirror->get_text()) _mirror->set_text(field->get_text());
  if (field->get_caret_column() != _mirror->get_caret_column())
    _mirror->set_caret_column(field->get_caret_column());
  _place_mirror();

  if (engine::os().get_virtual_keyboard_height() > 0) {
    _keyboard_seen = true;
    return;
  }
  _waited += delta;
  // Frames of 0.125 s without a keyboard reach the 0.5 s limit on the fourth.
  if (_keyboard_seen || _waited >= KEYBOARD_OPEN_TIMEOUT) _end(true);
}

void KeyboardManager::_place_mirror() {
  // The keyboard's height is in pixels; the mirror is placed in design units.
  engine::Vector2 visible{720, 1280};
  float units_per_pixel = 1;
  if (engine::Viewport* vp = engine::Viewport::of(get_tree())) {
    visible = vp->get_visible_size();
    // With 1280 units over 2560 pixels this is 0.5, so a 900 pixel keyboard covers 450 units and a
    // mirror 72 high gets its top at 1280 - 450 - 72 = 758. The max keeps a zero pixel height from
    // dividing.
    units_per_pixel = visible.y / float(std::max(1, vp->get_pixel_size().y));
  }
  const float keyboard = float(engine::os().get_virtual_keyboard_height()) * units_per_pixel;
  const float height = std::max(MIRROR_MIN_HEIGHT, _mirror->get_combined_minimum_size().y);
  _mirror->set_size({visible.x, height});
  _mirror->set_position({0, visible.y - keyboard - height});
}

void KeyboardManager::_end(bool submit) {
  LineEdit* field = _editing.get();
  // Field and text are taken and all state is reset before the signal goes out last, so a handler
  // that moves the focus can begin a new edit without this call undoing it.
  _editing.reset();
  set_process(false);
  const std::string text = _mirror ? _mirror->get_text() : std::string();
  if (_mirror) _mirror->set_text("");
  if (_layer) _layer->hide();
  if (submit && field) field->text_submitted.emit(text);
}

}  // namespace app

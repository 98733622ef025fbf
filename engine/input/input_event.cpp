/*
 * Builds the readable text of each event kind for logs and tests, and matches keys by name.
 * Nothing here changes an event, and flags that are off mostly leave no trace in the text.
 */
#include "engine/input/input_event.h"

#include <cctype>

#include "engine/core/log.h"

namespace engine {

namespace {
// Each name brings its own plus sign, so the result goes straight before the key name: shift and
// ctrl with "A" print "Shift+Ctrl+A".
std::string mods_text(const KeyModifiers& m) {
  std::string s;
  if (m.shift) s += "Shift+";
  if (m.ctrl) s += "Ctrl+";
  if (m.alt) s += "Alt+";
  if (m.meta) s += "Meta+";
  return s;
}
}  // namespace

bool InputEventKey::is_key(std::string_view name) const {
  // Equal lengths let one index serve both strings, and stop "Esc" from matching "Escape".
  if (name.size() != key_name.size()) return false;
  // The casts are needed because tolower is undefined for negative chars, which non-ASCII bytes
  // can be.
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(key_name[i])))
      return false;
  return true;
}

std::string InputEventScreenTouch::to_string() const {
  return format("ScreenTouch(index=%d, position=(%.1f, %.1f), pressed=%s%s%s)", index, position.x,
                position.y, pressed ? "true" : "false", canceled ? ", canceled" : "",
                emulated ? ", emulated" : "");
}

std::string InputEventScreenDrag::to_string() const {
  return format(
      "ScreenDrag(index=%d, position=(%.1f, %.1f), relative=(%.1f, %.1f), velocity=(%.1f, "
      "%.1f)%s)",
      index, position.x, position.y, relative.x, relative.y, velocity.x, velocity.y,
      emulated ? ", emulated" : "");
}

std::string InputEventMouseButton::to_string() const {
  // The mask prints in decimal: pressing right while left is held gives button=2, mask=3.
  return format("MouseButton(button=%d, position=(%.1f, %.1f), pressed=%s, mask=%d%s)",
                button_index, position.x, position.y, pressed ? "true" : "false", button_mask,
                double_click ? ", double" : "");
}

std::string InputEventMouseMotion::to_string() const {
  return format("MouseMotion(position=(%.1f, %.1f), relative=(%.1f, %.1f), mask=%d)", position.x,
                position.y, relative.x, relative.y, button_mask);
}

std::string InputEventKey::to_string() const {
  return format("Key(%s%s, pressed=%s%s)", mods_text(modifiers), key_name,
                pressed ? "true" : "false", echo ? ", echo" : "");
}

std::string InputEventText::to_string() const {
  // Quotes inside the text are not escaped.
  return format("Text(\"%s\")", text);
}

std::string InputEventTextEditing::to_string() const {
  return format("TextEditing(\"%s\", cursor=%d, selection=%d)", text, cursor, selection);
}

}  // namespace engine

#include "global/gui/toggle.h"

#include "engine/render/texture.h"

namespace app {

Toggle::Toggle(std::string name) : Button(std::move(name)) {
  set_toggle_mode(true);
  set_flat(true);
  set_expand_icon(true);
}

void Toggle::set_on_texture(std::shared_ptr<engine::Texture> texture) {
  _on_texture = std::move(texture);
  if (is_node_ready()) _update_icon();
}

void Toggle::set_off_texture(std::shared_ptr<engine::Texture> texture) {
  _off_texture = std::move(texture);
  if (is_node_ready()) _update_icon();
}

void Toggle::_ready() {
  Button::_ready();
  _update_icon();
}

void Toggle::_status_changed() {
  Button::_status_changed();
  if (is_node_ready()) _update_icon();
}

void Toggle::_update_icon() {
  // is_pressed() is the toggle state in toggle mode.
  set_icon(is_pressed() ? _on_texture : _off_texture);
}

}  // namespace app

/*
 * Keeps a button's icon in step with its toggle state: readiness, a status change and a new
 * texture all end in _update_icon, which picks one of two pictures. Before the node is ready the
 * setters only store their texture, and _ready then applies the one that fits.
 */
#include "global/gui/toggle.h"

#include <string>

#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace app {

namespace {

constexpr const char* kSwitchOffSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 24"><rect x="1.5" y="1.5" width="45" height="21" rx="10.5" fill="none" stroke="#fff" stroke-width="3"/><circle cx="12" cy="12" r="6.5" fill="#fff"/></svg>)";
// The even-odd rule turns the inner circle, centred at x 36, into a hole in the filled track, so
// the knob shows what lies behind the button.
constexpr const char* kSwitchOnSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 24"><path fill="#fff" fill-rule="evenodd" d="M12 0h24a12 12 0 0 1 0 24H12a12 12 0 0 1 0-24zm24 5.5a6.5 6.5 0 1 0 0 13 6.5 6.5 0 0 0 0-13z"/></svg>)";

// Rasterises at 128 by 64, the same 2:1 shape as the 48 by 24 view box, and returns null when no
// image results.
std::shared_ptr<engine::Texture> switch_picture(const char* svg) {
  const std::string text(svg);
  engine::Image img = engine::Image::load_svg_from_buffer(
      reinterpret_cast<const uint8_t*>(text.data()), text.size(), 128, 64);
  if (img.is_empty()) return nullptr;
  return engine::Texture::create(std::move(img));
}

}  // namespace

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

void Toggle::use_switch_pictures() {
  // Drawn once and shared by every switch.
  static const std::shared_ptr<engine::Texture> off = switch_picture(kSwitchOffSvg);
  static const std::shared_ptr<engine::Texture> on = switch_picture(kSwitchOnSvg);
  set_off_texture(off);
  set_on_texture(on);
}

void Toggle::_ready() {
  Button::_ready();
  _update_icon();
}

void Toggle::_status_changed() {
  Button::_status_changed();
  // A status change before readiness needs no icon work, because _ready sets the icon from the
  // state it finds.
  if (is_node_ready()) _update_icon();
}

void Toggle::_update_icon() {
  // is_pressed() is the toggle state in toggle mode.
  set_icon(is_pressed() ? _on_texture : _off_texture);
}

}  // namespace app

/*
 * Builds a pop-up from two children of a canvas layer: a full-screen catcher for touches around
 * the panel, and the panel, added after it so that it lies on top. Both ways of showing run the
 * subclass hook, then about_to_popup, then size and place the panel, and only then make the layer
 * visible. Hiding just clears the visibility.
 */
#include "engine/ui/popup_panel.h"

#include <SDL.h>

#include "engine/input/input_event.h"
#include "engine/ui/panel.h"

namespace engine {

PopupPanel::PopupPanel(std::string name) : CanvasLayer(std::move(name), kDefaultLayer) {
  auto catcher = std::make_unique<ColorRect>("Outside", colors::kTransparent);
  catcher->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  catcher->gui_input.connect(catcher.get(), [this](InputEvent* e) {
    auto* t = e->as<InputEventScreenTouch>();
    if (!t) return;
    // Accepted for releases too, and when outside taps do not close, so the page below gets none
    // of the touch.
    e->accept();
    if (t->pressed && _close_outside) hide();
  });
  _catcher = add_child(std::move(catcher));
  auto panel = std::make_unique<PanelContainer>("Panel");
  panel->set_theme_type_variation("PopupPanel");
  _panel = add_child(std::move(panel));
  CanvasLayer::set_visible(false);
  // Tied to the visibility rather than to hide(), so hiding the layer by another path sends
  // popup_hide too.
  visibility_changed.connect(this, [this] {
    if (!is_visible()) popup_hide.emit();
  });
}

PopupPanel::~PopupPanel() = default;

void PopupPanel::set_dim_color(Color c) {
  _catcher->set_color(c);
}

void PopupPanel::popup_centered(Vector2 min_size) {
  _about_to_popup();
  about_to_popup.emit();
  _panel->set_custom_minimum_size(min_size);
  _panel->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  CanvasLayer::set_visible(true);
}

void PopupPanel::popup(const Rect2& rect) {
  _about_to_popup();
  about_to_popup.emit();
  _panel->set_anchors_and_offsets_preset(LayoutPreset::kTopLeft);
  _panel->set_custom_minimum_size(rect.size);
  _panel->set_rect(rect);
  CanvasLayer::set_visible(true);
}

void PopupPanel::hide() {
  CanvasLayer::set_visible(false);
}

void PopupPanel::_input(InputEvent& event) {
  if (!is_visible()) return;
  auto* k = event.as<InputEventKey>();
  if (k && k->pressed && !k->echo && (k->keycode == SDLK_ESCAPE || k->keycode == SDLK_AC_BACK)) {
    event.set_handled();
    hide();
  }
}

}  // namespace engine

/*
 * Covers the screen with a coloured panel and a spinning ring while slow work runs. Plain callers
 * pair show_async() with hide(); flows that must not be uncovered pair hold() with release(). Both
 * ways share one visibility, and the hold count decides whether hide() may act.
 */
#include "global/gui/loading_overlay.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::LayoutPreset;

namespace {
constexpr float kIconSize = 96;
constexpr float kTurnsPerSecond = 1.0f;
constexpr float kPi = 3.14159265f;
}  // namespace

LoadingIcon::LoadingIcon() : Control("Icon") {
  set_custom_minimum_size({kIconSize, kIconSize});
  set_mouse_filter(kMouseFilterIgnore);
}

void LoadingIcon::_process(double delta) {
  if (!is_visible_in_tree()) return;
  // Wrapping at a full turn keeps the angle small, so the float stays precise however long the
  // icon spins.
  _angle = std::fmod(_angle + float(delta) * kTurnsPerSecond * 2 * kPi, 2 * kPi);
  queue_redraw();
}

void LoadingIcon::_draw(engine::Canvas& canvas) {
  const engine::Vector2 c = get_size() / 2.0f;
  // The stroke is 10 wide, so it reaches 5 past the radius: at size 96 the radius is 40 and the
  // outer edge 45, within the 48 available.
  const float r = std::min(c.x, c.y) - 8;
  engine::Color faint = color;
  faint.a *= 0.2f;
  canvas.draw_arc(c, r, 0, 2 * kPi, 0, faint, 10, true);
  // The bright arc spans 1.4 pi, or 252 degrees, leaving a gap of 108 where the faint ring shows.
  canvas.draw_arc(c, r, _angle, _angle + 1.4f * kPi, 0, color, 10, true);
}

LoadingOverlay::LoadingOverlay() : CanvasLayer("LoadingOverlay", LAYER) {
  set_process_mode(engine::ProcessMode::kAlways);
  const Palette defaults;
  // The cover stops the pointer: taps while loading reach nothing.
  _panel = add_new_child<engine::ColorRect>(
      "Panel", Palette::modulate_towards(defaults.background_color, modulate_factor));
  _panel->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);

  auto* center = _panel->add_new_child<engine::CenterContainer>("Center");
  center->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  center->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  auto* column = center->add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(28);
  column->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _icon = column->add_new_child<LoadingIcon>();
  _icon->set_h_size_flags(engine::kSizeShrinkCenter);
  _icon->color = defaults.icon_color;
  _label = column->add_new_child<engine::Label>("Label", ":LOADING");
  _label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _label->add_theme_color_override("font_color", defaults.icon_color);

  // The cover is built hidden; no hold exists yet, so this call takes effect.
  hide();
}

engine::Task<> LoadingOverlay::show_async() {
  show();
  // With no delay or outside a tree there is nothing to wait on, and the task finishes right after
  // showing.
  if (delay > 0 && get_tree()) co_await get_tree()->create_timer(delay);
}

void LoadingOverlay::hide() {
  if (_holds == 0) CanvasLayer::hide();
}

void LoadingOverlay::hold() {
  ++_holds;
  show();
}

void LoadingOverlay::release() {
  // After two holds the first release leaves the count at 1 and the cover up, and the second hides
  // it. A release without a hold changes nothing, so the count stays at zero or above.
  if (_holds > 0 && --_holds == 0) CanvasLayer::hide();
}

void LoadingOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _panel->set_color(Palette::modulate_towards(palette->background_color, modulate_factor));
  _icon->color = palette->icon_color;
  _icon->queue_redraw();
  _label->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app

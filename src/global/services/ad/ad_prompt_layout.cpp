/*
 * Builds a notice's node tree under a given layer and keeps pointers to the parts needed later.
 * build adds the dimming rectangle, then the centred panel with its title, text and buttons, and
 * ends with a default palette so that the fills have colours before another palette is applied.
 * The layout shares its style boxes with the nodes, so apply_palette recolours them in place and
 * sets no new overrides.
 */
#include "global/services/ad/ad_prompt_layout.h"

#include "engine/render/style_box.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kPanelWidth = 600;
constexpr float kButtonHeight = 88;
constexpr engine::Color kDim{0, 0, 0, 0.6f};
}  // namespace

void AdPromptLayout::build(engine::CanvasLayer& layer, const char* title_key, const char* text_key,
                           const char* confirm_key, const char* cancel_key) {
  using namespace engine;
  // Added before the panel's container, so it is drawn beneath the panel.
  dim_rect = layer.add_child(std::make_unique<ColorRect>("DimRect", kDim));
  dim_rect->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);

  auto* center = layer.add_child(std::make_unique<CenterContainer>());
  center->set_name("Center");
  center->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // This container spans the whole screen; ignoring the mouse lets taps beside the panel through
  // to the dimming rectangle.
  center->set_mouse_filter(Control::kMouseFilterIgnore);

  panel = center->add_child(std::make_unique<PanelContainer>());
  panel->set_name("Panel");
  // The width has a floor of 600, while a height of 0 lets the panel grow with its text.
  panel->set_custom_minimum_size({kPanelWidth, 0});
  _panel_style = make_ref<StyleBoxFlat>();
  _panel_style->set_corner_radius_all(32);
  _panel_style->set_content_margin_all(40);
  _panel_style->set_border_width_all(2);
  _panel_style->set_shadow_size(12);
  _panel_style->set_shadow_color({0, 0, 0, 0.35f});
  panel->add_theme_stylebox_override("panel", _panel_style);

  auto* column = panel->add_child(std::make_unique<VBoxContainer>());
  column->set_name("Column");
  column->set_separation(28);

  title_label = column->add_child(std::make_unique<Label>("TitleLabel", title_key));
  title_label->set_horizontal_alignment(HorizontalAlignment::kCenter);
  title_label->add_theme_font_size_override("font_size", 40);

  text_label = column->add_child(std::make_unique<Label>("TextLabel", text_key));
  text_label->set_horizontal_alignment(HorizontalAlignment::kCenter);
  // Long texts wrap instead of widening the panel: 600 less a margin of 40 on each side leaves
  // 520.
  text_label->set_autowrap(true);
  text_label->add_theme_font_size_override("font_size", 28);

  auto* buttons = column->add_child(std::make_unique<HBoxContainer>());
  buttons->set_name("Buttons");
  buttons->set_separation(24);
  auto add_button = [buttons](const char* name, const char* key) {
    auto* b = buttons->add_child(std::make_unique<Button>(name, key));
    // Expanding buttons share the row: two get (520 - 24) / 2 = 248 each unless a text needs more,
    // and a single one gets the full 520.
    b->set_h_size_flags(kSizeExpandFill);
    b->set_custom_minimum_size({0, kButtonHeight});
    b->add_theme_font_size_override("font_size", 30);
    return b;
  };
  // Cancel first, confirm last: the confirming action sits under the thumb.
  if (cancel_key) {
    cancel_button = add_button("CancelButton", cancel_key);
    // Each call makes a new style box, since the normal and pressed looks need different fills at
    // the same time.
    auto pill = [] {
      auto style = make_ref<StyleBoxFlat>();
      style->set_corner_radius_all(18);
      style->set_content_margin_all(14);
      return style;
    };
    _cancel_style = pill();
    _cancel_pressed_style = pill();
    cancel_button->add_theme_stylebox_override("normal", _cancel_style);
    // Hover shares the normal style, so the button does not change under a pointer until it is
    // pressed.
    cancel_button->add_theme_stylebox_override("hover", _cancel_style);
    cancel_button->add_theme_stylebox_override("pressed", _cancel_pressed_style);
    cancel_button->add_theme_stylebox_override("hover_pressed", _cancel_pressed_style);
  }
  confirm_button = add_button("ConfirmButton", confirm_key);

  apply_palette(Palette());
}

void AdPromptLayout::apply_palette(const Palette& palette) {
  // Before build there is nothing to colour, so an early call returns without effect.
  if (!_panel_style) return;
  _panel_style->set_bg_color(palette.background_color);
  _panel_style->set_border_color(Palette::modulate_against(palette.background_color, 0.08f));
  if (panel) panel->queue_redraw();
  // Both cancel styles and the button are made together in build, so this one test covers all
  // three.
  if (_cancel_style) {
    _cancel_style->set_bg_color(Palette::modulate_against(palette.background_color, 0.12f));
    _cancel_pressed_style->set_bg_color(Palette::modulate_against(palette.background_color, 0.2f));
    cancel_button->queue_redraw();
  }
}

}  // namespace app

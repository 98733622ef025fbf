/*
 * Builds the shared frame of a modal panel and hands its parts back through reference parameters,
 * so the caller can fill and recolour them later. The dim is added before the centring container,
 * which puts the panel above it.
 */
#include "global/gui/modal_panel.h"

#include "engine/ui/center_container.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

engine::VBoxContainer* build_modal_panel(engine::Node* parent, engine::Color dim_color,
                                         int separation, engine::ColorRect*& dim,
                                         engine::PanelContainer*& panel,
                                         engine::Ref<engine::StyleBoxFlat>& style, float width) {
  using engine::LayoutPreset;
  dim = parent->add_new_child<engine::ColorRect>("DimRect", dim_color);
  dim->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);

  auto* center = parent->add_new_child<engine::CenterContainer>("Center");
  center->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // The container spans the screen, so it must let taps beside the panel through to the dim.
  center->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  panel = center->add_new_child<engine::PanelContainer>("Panel");
  style = gui_style::rounded(Palette().background_color);
  panel->add_theme_stylebox_override("panel", style);
  // Height 0 leaves the panel as tall as its content needs.
  panel->set_custom_minimum_size({width, 0});

  auto* column = panel->add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(separation);
  return column;
}

}  // namespace app

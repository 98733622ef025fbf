#pragma once
// Small shared pieces of the overlays' and pages' look, so panels and texts agree everywhere.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/style_box.h"
#include "engine/ui/control.h"

namespace app::gui_style {

inline constexpr int TITLE_FONT_SIZE = 40;
inline constexpr int TEXT_FONT_SIZE = 30;
inline constexpr int CAPTION_FONT_SIZE = 24;
inline constexpr float PANEL_RADIUS = 28;
inline constexpr float PANEL_MARGIN = 40;
// The dim behind a modal panel.
inline constexpr engine::Color DIM_COLOR{0, 0, 0, 0.6f};

// A rounded flat panel with even content margins.
inline engine::Ref<engine::StyleBoxFlat> rounded(engine::Color fill, float radius = PANEL_RADIUS,
                                                 float margin = PANEL_MARGIN) {
  auto s = engine::make_ref<engine::StyleBoxFlat>();
  s->set_bg_color(fill);
  s->set_corner_radius_all(radius);
  s->set_content_margin_all(margin);
  s->set_anti_aliased(true);
  return s;
}

// The focus box of a button that shows its state by its fill: a tap gives a button focus, and
// an opaque box drawn over the fill would hide both the state and the text.
inline engine::Ref<engine::StyleBox> no_focus() {
  return engine::make_ref<engine::StyleBoxEmpty>();
}

// Lays a control out by offsets from the top centre of the screen; it takes no touches.
template <typename T>
T* place_top_centre(T* c, float left, float top, float width, float height) {
  c->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterTop);
  c->set_offset(engine::kSideLeft, left);
  c->set_offset(engine::kSideRight, left + width);
  c->set_offset(engine::kSideTop, top);
  c->set_offset(engine::kSideBottom, top + height);
  c->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return c;
}

}  // namespace app::gui_style

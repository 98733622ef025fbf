/*
 * Builds the curtain as one rectangle with four child stripes, coloured from a default palette so
 * that it can be shown before apply_palette has run. apply_palette then recolours the same nodes
 * and leaves the layout alone.
 */
#include "client/pages/templates/scene_transition_overlay.h"

#include <string>

#include "game/game_values.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kBandHeight = 10;
}

SceneTransitionOverlay::SceneTransitionOverlay()
    : TransitionOverlay("SceneTransitionOverlay", Layers::SCENE_TRANSITION) {
  hide_on_ready = true;
  const Palette defaults;
  _background = add_new_child<engine::ColorRect>("Background", defaults.background_color);
  _background->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);

  // Four equal stripes, side by side, hanging at the curtain's leading edge.
  const auto colors = defaults.colors();
  for (int i = 0; i < 4; ++i) {
    auto* stripe =
        _background->add_new_child<engine::ColorRect>("Band" + std::to_string(i + 1), colors[i]);
    // Stripe 1 runs from 0.25 to 0.5 of the width, so the stripes follow any screen size.
    stripe->set_anchor_and_offset(engine::kSideLeft, float(i) / 4, 0);
    stripe->set_anchor_and_offset(engine::kSideRight, float(i + 1) / 4, 0);
    // Both vertical anchors sit at the bottom edge; the offset of -10 puts the stripe inside the
    // background.
    stripe->set_anchor_and_offset(engine::kSideTop, 1, -kBandHeight);
    stripe->set_anchor_and_offset(engine::kSideBottom, 1, 0);
    _band[size_t(i)] = stripe;
  }
}

void SceneTransitionOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  // A null palette keeps the present colours.
  if (!palette) return;
  _background->set_color(palette->background_color);
  const auto colors = palette->colors();
  for (size_t i = 0; i < _band.size(); ++i) _band[i]->set_color(colors[i]);
}

}  // namespace app

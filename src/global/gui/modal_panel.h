#pragma once
// The frame of a modal panel: a dim over the whole screen, which takes every tap so nothing
// under the panel reacts, and a rounded panel in the centre holding a column. The overlays of
// the game page (options, information, end of game) and every game's own panels start from it.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"

namespace engine {
class Node;
}

namespace app {

// Adds "DimRect" and "Center/Panel/Column" under `parent` and hands them to the overlay's own
// members: the dim in `dim_color`, the panel (and its style, to recolour with the palette) at
// least `width` wide on the default palette's background. Returns the column, whose children
// stand `separation` apart.
engine::VBoxContainer* build_modal_panel(engine::Node* parent, engine::Color dim_color,
                                         int separation, engine::ColorRect*& dim,
                                         engine::PanelContainer*& panel,
                                         engine::Ref<engine::StyleBoxFlat>& style,
                                         float width = 600);

}  // namespace app

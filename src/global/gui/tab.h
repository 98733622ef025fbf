#pragma once
// The frame of a home tab (games, palettes, shop, settings, credits): margins that shrink when
// the interface is zoomed, so the zoomed content keeps its room. At scale 1 the margin is
// normal_margin, else zoomed_margin (m): the tab's top and left margins, the title's right
// margin and the inner container's right margin are m, the inner bottom margin 100 + m (room
// for the tab buttons below).
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "global/services/scale_receiver.h"

namespace app {

class Tab : public engine::MarginContainer, public ScaleReceiver {
 public:
  static constexpr int BOTTOM_BAR_MARGIN = 100;

  explicit Tab(std::string name = "Tab");

  int normal_margin = 64;
  int zoomed_margin = 32;
  // Scene data: the title's margin container and the inner one (either may be missing).
  engine::MarginContainer* title_container = nullptr;
  engine::MarginContainer* inner_container = nullptr;

  // The margin for a content scale.
  int margin_for_scale(double scale) const;

  // The layout of a tab with a title: a column holding the title (in title_container) and the
  // inner container, which takes the rest of the height. Returns the title label and the box
  // inside the inner container, spaced by `separation`.
  struct TitledLayout {
    engine::Label* title_label = nullptr;
    engine::VBoxContainer* rows = nullptr;
  };
  TitledLayout build_titled_layout(std::string title, int separation);

  void apply_scale(double scale) override;
};

}  // namespace app

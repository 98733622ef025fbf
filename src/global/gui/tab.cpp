/*
 * Builds the titled column of a tab and spreads one scale-dependent margin over the tab and its
 * two inner containers. The layout itself sets no margins, so containers built after a scale was
 * applied stay without them until the next apply_scale.
 */
#include "global/gui/tab.h"

#include <cmath>

#include "global/gui/gui_style.h"

namespace app {

Tab::Tab(std::string name) : MarginContainer(std::move(name)) {}

int Tab::margin_for_scale(double scale) const {
  // The tolerance absorbs rounding in the scale: 1.00005 still counts as unzoomed, 1.001 does not.
  return std::abs(scale - 1.0) < 1e-4 ? normal_margin : zoomed_margin;
}

Tab::TitledLayout Tab::build_titled_layout(std::string title, int separation) {
  auto* column = add_new_child<engine::VBoxContainer>("Column");
  column->set_separation(20);
  title_container = column->add_new_child<engine::MarginContainer>("TitleMargin");
  TitledLayout out;
  out.title_label = title_container->add_new_child<engine::Label>("TitleLabel", std::move(title));
  out.title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  inner_container = column->add_new_child<engine::MarginContainer>("InnerMargin");
  inner_container->set_v_size_flags(engine::kSizeExpandFill);
  out.rows = inner_container->add_new_child<engine::VBoxContainer>("Rows");
  out.rows->set_separation(separation);
  return out;
}

void Tab::apply_scale(double scale) {
  const int m = margin_for_scale(scale);
  set_margin(engine::kSideTop, m);
  set_margin(engine::kSideLeft, m);
  if (title_container) title_container->set_margin(engine::kSideRight, m);
  if (inner_container) {
    inner_container->set_margin(engine::kSideRight, m);
    // With the default margins this is 164 at scale 1 and 132 when zoomed.
    inner_container->set_margin(engine::kSideBottom, BOTTOM_BAR_MARGIN + m);
  }
}

}  // namespace app

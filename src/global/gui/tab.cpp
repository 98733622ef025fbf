#include "global/gui/tab.h"

#include <cmath>

namespace app {

Tab::Tab(std::string name) : MarginContainer(std::move(name)) {}

int Tab::margin_for_scale(double scale) const {
  return std::abs(scale - 1.0) < 1e-4 ? normal_margin : zoomed_margin;
}

void Tab::apply_scale(double scale) {
  const int m = margin_for_scale(scale);
  set_margin(engine::kSideTop, m);
  set_margin(engine::kSideLeft, m);
  if (title_container) title_container->set_margin(engine::kSideRight, m);
  if (inner_container) {
    inner_container->set_margin(engine::kSideRight, m);
    inner_container->set_margin(engine::kSideBottom, BOTTOM_BAR_MARGIN + m);
  }
}

}  // namespace app

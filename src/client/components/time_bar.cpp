/*
 * Each change of value becomes a fraction of the range, the gradient is sampled there, and the
 * colour goes into a fill style owned by this bar.
 */
#include "client/components/time_bar.h"

#include <algorithm>

#include "engine/ui/theme.h"
#include "global/services/palettes/palette.h"

namespace app {

TimeBar::TimeBar(std::string name) : ProgressBar(std::move(name)) {
  set_show_percentage(false);
  const Palette defaults;
  gradient = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 0.5f, 1.0f},
      std::vector<engine::Color>{defaults.color_1, defaults.color_2, defaults.color_3});
  // The fill is the bar's own style, so its colour changes only here.
  auto* shared = dynamic_cast<engine::StyleBoxFlat*>(
      engine::Theme::get_default()->get_stylebox("fill", "ProgressBar"));
  if (shared) _fill_style = std::static_pointer_cast<engine::StyleBoxFlat>(shared->duplicate());
  // A theme without a flat fill style still leaves the bar with one, which _update_tint() and
  // get_tint() use without a test.
  if (!_fill_style) {
    _fill_style = engine::make_ref<engine::StyleBoxFlat>();
    _fill_style->set_corner_radius_all(12);
  }
  add_theme_stylebox_override("fill", _fill_style);
  _update_tint();
}

double TimeBar::get_fraction() const {
  const double span = get_max() - get_min();
  // The negated test also catches a NaN span, which `span <= 0` would let through.
  if (!(span > 0)) return 0;
  // With a range of 0 to 60, a value of 15 gives 0.25.
  return std::clamp((get_value() - get_min()) / span, 0.0, 1.0);
}

void TimeBar::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette || !gradient) return;
  const engine::Color stops[3] = {palette->color_1, palette->color_2, palette->color_3};
  const int n = std::min(3, gradient->get_point_count());
  for (int i = 0; i < n; ++i) gradient->set_color(i, stops[i]);
}

void TimeBar::_ready() {
  ProgressBar::_ready();
  // The gradient may have been replaced since construction, so it is sampled again.
  _update_tint();
}

void TimeBar::_value_changed(double value) {
  ProgressBar::_value_changed(value);
  _update_tint();
}

void TimeBar::_update_tint() {
  if (!gradient) return;
  _fill_style->set_bg_color(gradient->sample(float(get_fraction())));
  queue_redraw();
}

}  // namespace app

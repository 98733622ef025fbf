/*
 * Builds a hint line and a challenge section with two sliders, one for the count and one for the
 * time limit, and turns them into start data. The sliders are independent of each other, so a
 * change to either only rewrites the captions. The slider values are the single source for both
 * the captions and the start data.
 */
#include "client/pages/home/g_quick_100/q100_config_overlay.h"

#include <cmath>

#include "engine/util/time_text.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

Q100ConfigOverlay::Q100ConfigOverlay(std::string name)
    : ChallengeConfigOverlay(std::move(name), ":Q100_CHALLENGE") {
  title = ":G_QUICK_100_TITLE";
  _settings = _options->add_new_child<Q100Settings>();
  _settings->set_text(":Q100_HINT");
  _settings->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _settings->set_custom_minimum_size({0, 56});
  _settings->set_text_alignment(engine::HorizontalAlignment::kLeft);
  _icons.push_back(_settings);
  // The hint first, then the challenge switch and its sets.
  _options->move_child(_settings, 0);

  _count_container = _challenge_container->add_new_child<engine::VBoxContainer>("CountContainer");
  _count_label = _add_caption(_count_container, "CountLabel");
  _count_slider = _add_slider(_count_container, "CountSlider");
  // The range and step are set before the value, so the default is not fitted to whatever range
  // the slider had before.
  _count_slider->set_min(MIN_COUNT);
  _count_slider->set_max(MAX_COUNT);
  _count_slider->set_step(COUNT_STEP);
  _count_slider->set_value(DEFAULT_COUNT);

  _time_limit_container =
      _challenge_container->add_new_child<engine::VBoxContainer>("TimeLimitContainer");
  _time_limit_label = _add_caption(_time_limit_container, "TimeLimitLabel");
  _time_limit_slider = _add_slider(_time_limit_container, "TimeLimitSlider");
  _time_limit_slider->set_min(MIN_TIME_LIMIT);
  _time_limit_slider->set_max(MAX_TIME_LIMIT);
  _time_limit_slider->set_step(TIME_LIMIT_STEP);
  _time_limit_slider->set_value(DEFAULT_TIME_LIMIT);
  // The change signals are not connected until `_ready`, so the captions need this first fill to
  // match the defaults.
  _render_labels();
}

void Q100ConfigOverlay::_ready() {
  ChallengeConfigOverlay::_ready();
  _count_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _time_limit_slider->value_changed.connect(this, [this](double) { _render_labels(); });
  _render_labels();
}

// Sliders hold floating values. Rounding to a whole number first keeps `std::to_string` from
// printing decimals, as in "50.000000" for 50.
void Q100ConfigOverlay::_render_labels() {
  _count_label->set_text(
      _line(":Q100_COUNT", std::to_string(std::lround(_count_slider->get_value()))));
  _time_limit_label->set_text(
      _line(":Q100_TIME_LIMIT", engine::format_time_mm_ss(_time_limit_slider->get_value())));
}

// Outside challenge mode the base supplies the data and both sliders are ignored. In a challenge
// the count is sent as a whole number and the time limit as a floating value, the types the slider
// captions are based on too.
engine::Dictionary Q100ConfigOverlay::_build_start_data() {
  if (!is_challenge()) return _normal_start_data();
  return {{"mode", engine::Variant(Mode::CHALLENGE)},
          {"count", int64_t(std::lround(_count_slider->get_value()))},
          {"time_limit", _time_limit_slider->get_value()}};
}

void Q100ConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  ChallengeConfigOverlay::apply_palette(palette);
  // Without a palette the hint keeps the colour it had.
  if (!palette) return;
  _settings->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app

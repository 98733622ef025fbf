/*
 * Adds a grid size slider with a text label to the solo start panel and hands the chosen size over
 * as "size" in the start data. The label and the start data both read the slider through get_size,
 * so they cannot disagree.
 */
#include "client/pages/home/g_schulte_table/schulte_table_config_overlay.h"

#include <cmath>

#include "client/components/difficulty_slider.h"
#include "engine/i18n/translation_server.h"
#include "game/g_schulte_table/schulte_rules.h"
#include "global/gui/gui_style.h"

namespace app {

SchulteTableConfigOverlay::SchulteTableConfigOverlay(std::string name)
    : SoloConfigOverlay(std::move(name)) {
  title = ":G_SCHULTE_TABLE_TITLE";
  _size_label = _options->add_new_child<engine::Label>("SizeLabel");
  _size_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _labels.push_back(_size_label);
  _size_slider = _options->add_new_child<GrabberSlider>("SizeSlider");
  _size_slider->set_custom_minimum_size({0, 56});
  _size_slider->add_knob(DifficultySlider::KNOB_SIZE);
  _size_slider->set_min(schulte::MIN_SIZE);
  _size_slider->set_max(schulte::MAX_SIZE);
  _size_slider->set_step(1);
  _size_slider->set_value(DEFAULT_SIZE);
  _render_label();
}

void SchulteTableConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _size_slider->value_changed.connect(this, [this](double) { _render_label(); });
  // A value set between construction and this point had no listener, so the label is drawn once
  // more.
  _render_label();
}

int SchulteTableConfigOverlay::get_size() const {
  // The slider holds a double: rounding turns 4.9999 into 5, where a plain cast would give 4.
  return int(std::lround(_size_slider->get_value()));
}

void SchulteTableConfigOverlay::_render_label() {
  _size_label->set_text(engine::tr(":SCHULTE_SIZE") + ": " + std::to_string(get_size()));
}

engine::Dictionary SchulteTableConfigOverlay::_build_start_data() {
  return {{"size", int64_t(get_size())}};
}

}  // namespace app

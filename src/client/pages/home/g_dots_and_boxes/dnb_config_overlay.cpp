/*
 * Adds a row count slider to the turn games' options and writes its value into the start data of
 * both kinds of round. `get_row_count` is the single reading of the slider, shared by the label
 * and both start data, so the number shown is the number sent.
 */
#include "client/pages/home/g_dots_and_boxes/dnb_config_overlay.h"

#include <cmath>

#include "engine/core/log.h"
#include "global/gui/gui_style.h"

namespace app {

DnbConfigOverlay::DnbConfigOverlay(std::string name) : TurnConfigOverlay(std::move(name)) {
  title = ":G_DOTS_AND_BOXES_TITLE";
  // Above both sub-panels: the row count feeds both rounds.
  auto* row = _options->add_new_child<engine::HBoxContainer>("RowCountRow");
  row->set_separation(24);
  _row_count_label = row->add_new_child<engine::Label>("RowCountLabel");
  _row_count_label->set_custom_minimum_size({56, 0});
  _row_count_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _row_count_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _row_count_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _row_count_slider = row->add_new_child<GrabberSlider>("RowCountSlider");
  // The range is set before the value, so the default of 5 is placed within 3 to 7.
  _row_count_slider->set_min(MIN_ROWS);
  _row_count_slider->set_max(MAX_ROWS);
  _row_count_slider->set_step(1);
  _row_count_slider->set_value(DEFAULT_ROWS);
  _row_count_slider->set_custom_minimum_size({0, 64});
  _row_count_slider->set_h_size_flags(engine::kSizeExpandFill);
  _row_count_slider->add_knob(44);
  _labels.push_back(_row_count_label);
}

void DnbConfigOverlay::_ready() {
  TurnConfigOverlay::_ready();
  _row_count_slider->value_changed.connect(this, [this](double) { _show_row_count(); });
  // The default was set in the constructor, before the signal was connected, so the label needs
  // this first call to show it.
  _show_row_count();
}

int DnbConfigOverlay::get_row_count() const {
  // The slider holds a double; rounding keeps a value just under a whole step, such as 4.9999, at
  // 5 where a plain cast would give 4.
  return int(std::lround(_row_count_slider->get_value()));
}

void DnbConfigOverlay::_show_row_count() {
  _row_count_label->set_text(engine::format("%0d", get_row_count()));
}

engine::Dictionary DnbConfigOverlay::_build_pve_start_data() {
  engine::Dictionary data = TurnConfigOverlay::_build_pve_start_data();
  // Added to what the base built, so the base's own entries stay in the data.
  data["row_count"] = int64_t(get_row_count());
  return data;
}

engine::Dictionary DnbConfigOverlay::_build_pvp_start_data() {
  engine::Dictionary data = TurnConfigOverlay::_build_pvp_start_data();
  data["row_count"] = int64_t(get_row_count());
  return data;
}

}  // namespace app

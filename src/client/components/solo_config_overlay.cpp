/*
 * Lays out the start panel of a one-player game in default colours, recolours it in place when a
 * palette arrives, and turns a press of the start button into a signal carrying the game's start
 * data.
 */
#include "client/components/solo_config_overlay.h"

#include "global/gui/gui_style.h"
#include "global/gui/modal_panel.h"
#include "global/services/palettes/palette.h"

namespace app {

SoloConfigOverlay::SoloConfigOverlay(std::string name) : ConfigOverlay(std::move(name)) {
  const Palette defaults;
  auto* column =
      build_modal_panel(this, Palette::modulate_towards(defaults.background_color, modulate_factor),
                        36, _dim_rect, _panel, _panel_style);
  _title_label = column->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->set_autowrap(true);
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _options = column->add_new_child<engine::VBoxContainer>("Options");
  _options->set_separation(20);
  _start_button = column->add_new_child<engine::Button>("StartButton", ":START");
  _start_button->set_custom_minimum_size({0, 96});
  // A game's overlay must add its own labels here, and its icons to `_icons`, for apply_palette()
  // to reach them.
  _labels.push_back(_title_label);
}

void SoloConfigOverlay::_ready() {
  // Shown when the page opens, whatever hide_on_ready says.
  const bool keep = hide_on_ready;
  hide_on_ready = false;
  ConfigOverlay::_ready();
  hide_on_ready = keep;
  if (_title_label) _title_label->set_text(title);
  // The data is built at the press, not when connecting, so it holds the options as they stand
  // then.
  if (_start_button)
    _start_button->pressed.connect(this, [this] { start_requested.emit(_build_start_data()); });
}

void SoloConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (_dim_rect)
    _dim_rect->set_color(Palette::modulate_towards(palette->background_color, modulate_factor));
  // The style object is changed in place, so the panel is asked to redraw.
  _panel_style->set_bg_color(palette->background_color);
  if (_panel) _panel->queue_redraw();
  for (engine::CanvasItem* icon : _icons)
    if (icon) icon->set_self_modulate(palette->icon_color);
  for (engine::Label* label : _labels)
    if (label) label->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app

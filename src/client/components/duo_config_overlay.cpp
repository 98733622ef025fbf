/*
 * Builds a modal panel with a title, an options column and two sub-panels, each holding a start
 * button. A press builds that mode's start data through a virtual method and emits it on the
 * matching signal. The style boxes are kept as members so that apply_palette can recolour them in
 * place.
 */
#include "client/components/duo_config_overlay.h"

#include "global/gui/gui_style.h"
#include "global/gui/modal_panel.h"
#include "global/services/palettes/palette.h"

namespace app {

DuoConfigOverlay::DuoConfigOverlay(std::string name) : ConfigOverlay(std::move(name)) {
  const Palette defaults;
  // Besides returning the column for the content, the call fills in _dim_rect, _panel and
  // _panel_style, which apply_palette uses later.
  auto* column =
      build_modal_panel(this, Palette::modulate_towards(defaults.background_color, modulate_factor),
                        36, _dim_rect, _panel, _panel_style);
  _title_label = column->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->set_autowrap(true);
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _options = column->add_new_child<engine::VBoxContainer>("Options");
  _options->set_separation(20);

  // Creates one sub-panel and hands back its style and button through the reference parameters.
  // Each panel gets its own style box, so one can be recoloured without the other.
  auto sub_panel = [&](const char* name, const char* button_name, const char* text,
                       engine::Ref<engine::StyleBoxFlat>& style, engine::Button*& button) {
    auto* panel = column->add_new_child<engine::PanelContainer>(name);
    style = gui_style::rounded(Palette::modulate_towards(defaults.color_4), 20, 20);
    panel->add_theme_stylebox_override("panel", style);
    button = panel->add_new_child<engine::Button>(button_name, text);
    button->set_custom_minimum_size({0, 96});
    return panel;
  };
  _pve_panel = sub_panel("PvePanel", "PveButton", ":PVE", _pve_style, _pve_button);
  _pvp_panel = sub_panel("PvpPanel", "PvpButton", ":PVP", _pvp_style, _pvp_button);
  _labels.push_back(_title_label);
}

void DuoConfigOverlay::_ready() {
  ConfigOverlay::_ready();
  // The title is read here and not in the constructor, so it can be set on the finished object
  // until the overlay becomes ready.
  if (_title_label) _title_label->set_text(title);
  if (_pve_button)
    _pve_button->pressed.connect(this, [this] { pve_requested.emit(_build_pve_start_data()); });
  if (_pvp_button)
    _pvp_button->pressed.connect(this, [this] { pvp_requested.emit(_build_pvp_start_data()); });
}

void DuoConfigOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (_dim_rect)
    _dim_rect->set_color(Palette::modulate_towards(palette->background_color, modulate_factor));
  // The overlay holds its own references to the styles, so these writes need no check for a
  // removed sub-panel; the panel pointers below do.
  _panel_style->set_bg_color(palette->background_color);
  _pve_style->set_bg_color(Palette::modulate_towards(palette->color_4));
  _pvp_style->set_bg_color(Palette::modulate_towards(palette->color_4));
  for (engine::Control* c :
       {static_cast<engine::Control*>(_panel), static_cast<engine::Control*>(_pve_panel),
        static_cast<engine::Control*>(_pvp_panel)})
    if (c) c->queue_redraw();
  for (engine::CanvasItem* icon : _icons)
    if (icon) icon->set_self_modulate(palette->icon_color);
  for (engine::Label* label : _labels)
    if (label) label->add_theme_color_override("font_color", palette->icon_color);
}

}  // namespace app

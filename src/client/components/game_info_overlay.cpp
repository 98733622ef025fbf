/*
 * Shows one game's title, icon and instructions in a modal panel and stores the player's choice to
 * skip it next time. The constructor builds the controls with default colours, _enter_tree passes
 * the game to the icon, and _ready fills in the texts and connects the controls. game_info is
 * shared with the page, so a change of the box is written into that object first and then handed
 * to GameInfoManager.
 */
#include "client/components/game_info_overlay.h"

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/center_container.h"
#include "global/gui/gui_style.h"
#include "global/gui/modal_panel.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"

namespace app {

GameInfoOverlay::GameInfoOverlay(std::string name, int layer)
    : CanvasLayer(std::move(name), layer) {
  // Keeps the overlay processing while the tree is paused, so its buttons still respond then.
  set_process_mode(engine::ProcessMode::kAlways);
  const Palette defaults;
  auto* column = build_modal_panel(this, Palette::modulate_towards(defaults.background_color), 28,
                                   _dim_rect, _panel, _panel_style);
  _title_label = column->add_new_child<engine::Label>("TitleLabel");
  _title_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _title_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);

  auto* icon_row = column->add_new_child<engine::CenterContainer>("IconRow");
  _game_icon_container = icon_row->add_new_child<engine::PanelContainer>("GameIconContainer");
  // Kept as a member so that apply_palette can recolour the same style box later.
  _icon_style = gui_style::rounded(defaults.background_color, 24, 12);
  _game_icon_container->add_theme_stylebox_override("panel", _icon_style);
  _game_icon = _game_icon_container->add_new_child<GameIcon>("GameIcon");
  _game_icon->set_custom_minimum_size({160, 160});

  _instructions_label = column->add_new_child<engine::Label>("InstructionsLabel");
  _instructions_label->set_autowrap(true);
  _instructions_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);

  _hide_toggle = column->add_new_child<engine::CheckBox>("HideToggle", ":HIDE_INSTRUCTIONS");
  _start_button = column->add_new_child<engine::Button>("StartButton", ":GOT_IT");
  _start_button->set_custom_minimum_size({0, 96});
  // Shown by the page when it wants it.
  hide();
}

void GameInfoOverlay::_enter_tree() {
  CanvasLayer::_enter_tree();
  // Done on entering the tree rather than in _ready, because the icon's own _ready loads the
  // pictures and logs an error if it has no game by then.
  if (_game_icon && game_info) _game_icon->set_game_info(game_info);
}

void GameInfoOverlay::_ready() {
  if (!game_info) {
    engine::log_error("GameInfoOverlay is not set up.");
    return;
  }
  _title_label->set_text(engine::tr(game_info->title));
  _instructions_label->set_text(engine::tr(game_info->instructions));
  _start_button->pressed.connect(this, [this] { hide(); });
  // The box says "hide", the field says "show", hence the negation: show_instructions false gives
  // a ticked box. Setting it without a signal keeps the initial state from being saved as if the
  // player had changed it.
  _hide_toggle->set_pressed_no_signal(!game_info->show_instructions);
  _hide_toggle->toggled.connect(this, &GameInfoOverlay::_on_hide_toggled);
}

void GameInfoOverlay::_on_hide_toggled(bool hide_it) {
  if (!game_info) return;
  // Ticking the box passes true and stores false. The shared object changes even when there is no
  // manager to pass it on to.
  game_info->show_instructions = !hide_it;
  if (auto* manager = GameInfoManager::instance()) manager->update_info(*game_info);
}

void GameInfoOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _dim_rect->set_color(Palette::modulate_towards(palette->background_color));
  _panel_style->set_bg_color(palette->background_color);
  _icon_style->set_bg_color(palette->background_color);
  _hide_toggle->set_self_modulate(palette->text_color);
  _panel->queue_redraw();
}

}  // namespace app

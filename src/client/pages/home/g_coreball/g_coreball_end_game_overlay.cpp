/*
 * Shows the result of a finished round from the dictionary given to `render`. The constructor
 * builds the labels once, `render` rewrites their text and `apply_palette` only their colours, so
 * the two can run in either order and be repeated.
 */
#include "client/pages/home/g_coreball/g_coreball_end_game_overlay.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/i18n/translation_server.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

GCoreballEndGameOverlay::GCoreballEndGameOverlay(std::string name)
    : EndGameOverlay(std::move(name)) {
  set_title(":GAME_OVER");
  _revive_button->set_visible(false);
  _pins_row = _content->add_new_child<engine::HBoxContainer>("PinsRow");
  _pins_row->set_alignment(engine::BoxAlignment::kCenter);
  // No gap here, because the target's text starts with its own blank: 7 and 20 read as "7 / 20".
  _pins_row->set_separation(0);
  _pins_label = _pins_row->add_new_child<engine::Label>("PinsLabel", "0");
  _pins_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _target_label = _pins_row->add_new_child<engine::Label>("TargetLabel", " / 0");
  _target_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _highscore_label = _content->add_new_child<engine::Label>("HighscoreLabel");
  _highscore_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _highscore_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

void GCoreballEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  set_title(":GAME_OVER");
  // A missing key falls back to 0, here and for the two values below.
  _pins_label->set_text(std::to_string(data.get("pins_attached", 0).as_int(0)));
  _target_label->set_text(engine::format(" / %d", data.get("target", 0).as_int(0)));
  // The highscore is read as a float and cut towards zero for display, so 12.0 shows as 12 and
  // 12.9 would too.
  _highscore_label->set_text(engine::format("%s: %d", engine::tr(":HIGHSCORE").c_str(),
                                            int64_t(data.get("highscore", 0).as_float(0))));
}

void GCoreballEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  // Without a palette the labels keep the colours they had.
  if (!palette) return;
  _pins_label->add_theme_color_override("font_color", palette->color_2);
  _target_label->add_theme_color_override("font_color", palette->text_color);
  _highscore_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

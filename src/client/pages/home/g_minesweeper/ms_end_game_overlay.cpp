/*
 * Shows how a game ended: its time, the best time in normal mode, and a title that depends on mode
 * and result. The constructor lays out the labels once, and each `render` call fills them again
 * from the result dictionary. Whatever one mode changes, the other sets back, so the panel can be
 * reused between modes.
 */
#include "client/pages/home/g_minesweeper/ms_end_game_overlay.h"

#include "engine/i18n/translation_server.h"
#include "engine/util/time_text.h"
#include "game/g_minesweeper/g_minesweeper.h"
#include "game/mode.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

// The marker for "no best yet" must be tested before formatting, or it would be printed as if it
// were a real time.
std::string ms_best_text(double best) {
  return GMinesweeper::is_no_best(best) ? "-" : engine::format_time_mm_ss_sss(best);
}

MsEndGameOverlay::MsEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":GAME_OVER");
  _time_label = _content->add_new_child<engine::Label>("TimeLabel");
  _time_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _time_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _best_container = _content->add_new_child<engine::HBoxContainer>("BestContainer");
  _best_container->set_alignment(engine::BoxAlignment::kCenter);
  _best_container->set_separation(12);
  _best_caption = _best_container->add_new_child<engine::Label>("BestCaption", ":MS_BEST");
  _best_caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _best_label = _best_container->add_new_child<engine::Label>("BestLabel", "-");
  _best_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

// Missing entries fall back to a loss, a time of 0 and no best. A challenge hides the best row and
// names the result. Normal mode must show the row again and restore the title, because an earlier
// challenge may have changed both.
void MsEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  const bool success = data.get("success", false).as_bool(false);
  engine::Ref<Mode> mode = data.get("mode").as_object<Mode>();
  const bool challenge = mode == Mode::CHALLENGE;
  _time_label->set_text(engine::format_time_mm_ss_sss(data.get("time", 0).as_float(0)));
  if (challenge) {
    set_title(success ? ":VICTORY" : ":DEFEAT");
    _best_container->hide();
  } else {
    set_title(":GAME_OVER");
    _best_label->set_text(
        ms_best_text(data.get("best", GMinesweeper::NO_BEST).as_float(GMinesweeper::NO_BEST)));
    _best_container->show();
  }
  // Every loss may be revived, however often the game was.
  _revive_button->set_visible(!success);
}

void MsEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  if (!palette) return;
  _time_label->add_theme_color_override("font_color", palette->color_2);
  _best_caption->add_theme_color_override("font_color", palette->text_color);
  _best_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

/*
 * Builds the time and best rows of the victory panel once, then refills them from the result
 * dictionary at each render. The labels live inside the base's content container, so the base
 * constructor has to run first. Colours arrive separately through apply_palette().
 */
#include "client/pages/home/g_sudoku/sudoku_end_game_overlay.h"

#include "engine/util/time_text.h"
#include "game/g_sudoku/g_sudoku.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

SudokuEndGameOverlay::SudokuEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  _time_label = _content->add_new_child<engine::Label>("TimeLabel", "00:00.000");
  _time_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _time_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _best_container = _content->add_new_child<engine::HBoxContainer>("BestContainer");
  _best_container->set_alignment(engine::BoxAlignment::kCenter);
  _best_container->set_separation(12);
  _best_caption = _best_container->add_new_child<engine::Label>("BestCaption", ":SUDOKU_BEST");
  _best_caption->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _best_label = _best_container->add_new_child<engine::Label>("BestLabel", "-");
  _best_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

// The base renders first, and the title and the hidden revive button are set again afterwards, so
// they hold whatever the base does with the same data.
void SudokuEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  _time_label->set_text(engine::format_time_mm_ss_sss(data.get("time", 0).as_float(0)));
  // Without a "best" entry NO_BEST goes to best_text(), which then decides how a missing record
  // reads.
  _best_label->set_text(
      GSudoku::best_text(data.get("best", GSudoku::NO_BEST).as_float(GSudoku::NO_BEST)));
}

void SudokuEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  // A null palette leaves the labels with the colours they had.
  if (!palette) return;
  _time_label->add_theme_color_override("font_color", palette->color_2);
  _best_caption->add_theme_color_override("font_color", palette->text_color);
  _best_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

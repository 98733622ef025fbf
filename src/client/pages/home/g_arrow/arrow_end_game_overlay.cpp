/*
 * Adds a score block to the shared end panel. The constructor builds four centred labels inside
 * the base's content, render fills the two value labels from the result data, and apply_palette
 * colours all four.
 */
#include "client/pages/home/g_arrow/arrow_end_game_overlay.h"

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
engine::Label* centred(engine::Node* parent, const char* name, const char* text, int size) {
  auto* l = parent->add_new_child<engine::Label>(name, text);
  l->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  l->add_theme_font_size_override("font_size", size);
  return l;
}
}  // namespace

ArrowEndGameOverlay::ArrowEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  _score_caption = centred(_content, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE);
  _score_label = centred(_content, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _best_caption = centred(_content, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE);
  _best_label = centred(_content, "BestLabel", "0", gui_style::TEXT_FONT_SIZE);
}

void ArrowEndGameOverlay::render(const engine::Dictionary& data) {
  // The base renders first; the title and the hidden revive button are then set again, so nothing
  // it does to them for this data can last.
  EndGameOverlay::render(data);
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  // A missing entry falls back to 0, so the label never keeps the number of the game before.
  _score_label->set_text(std::to_string(data.get("score", 0).as_int(0)));
  _best_label->set_text(std::to_string(data.get("highscore", 0).as_int(0)));
}

void ArrowEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  // Without a palette the labels keep the colours they have.
  if (!palette) return;
  const engine::Color caption = Palette::modulate_against(palette->text_color, 0.35f);
  _score_caption->add_theme_color_override("font_color", caption);
  _best_caption->add_theme_color_override("font_color", caption);
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _best_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

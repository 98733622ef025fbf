/*
 * Adds four centred labels to the base end panel and fills two of them from the result data at
 * each render. The title is fixed and the revive button stays hidden.
 */
#include "client/pages/home/g_liquid_sort/liquid_end_game_overlay.h"

#include <utility>

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

// The parent owns the new label; the returned pointer is only for later changes to its text and
// colour.
engine::Label* centred(engine::Node* parent, const char* name, const char* text, int size) {
  auto* l = parent->add_new_child<engine::Label>(name, text);
  l->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  l->add_theme_font_size_override("font_size", size);
  return l;
}

}  // namespace

LiquidEndGameOverlay::LiquidEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":VICTORY");
  // A sorted board cannot go on: no revive.
  _revive_button->set_visible(false);
  _moves_caption = centred(_content, "MovesCaption", ":LS_MOVES", gui_style::CAPTION_FONT_SIZE);
  _moves_label = centred(_content, "MovesLabel", "0", gui_style::TITLE_FONT_SIZE);
  _best_caption = centred(_content, "BestCaption", ":LS_BEST", gui_style::CAPTION_FONT_SIZE);
  _best_label = centred(_content, "BestLabel", "-", gui_style::TITLE_FONT_SIZE);
}

void LiquidEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  // Title and button are set again after the base's render, so these settings hold whatever it has
  // laid out.
  set_title(":VICTORY");
  _revive_button->set_visible(false);
  _moves_label->set_text(std::to_string(data.get("moves", 0).as_int(0)));
  // A missing best takes the limit itself and so shows "-". A best of 9998 is still printed, 9999
  // is not.
  const int64_t best = data.get("best", NO_BEST_FROM).as_int(NO_BEST_FROM);
  _best_label->set_text(best >= NO_BEST_FROM ? "-" : std::to_string(best));
}

void LiquidEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  if (!palette) return;
  // This game's moves get a colour of their own to stand out from the best.
  _moves_label->add_theme_color_override("font_color", palette->color_2);
  _best_label->add_theme_color_override("font_color", palette->text_color);
  for (engine::Label* caption : {_moves_caption, _best_caption})
    caption->add_theme_color_override("font_color",
                                      Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

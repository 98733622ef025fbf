/*
 * Fills the info bar with a caption and a number for the score, a spacer, and the same pair for
 * the best. The labels are made in the constructor, so the show methods and apply_palette can use
 * them at any time afterwards.
 */
#include "client/pages/templates/score_game_page.h"

#include <cmath>

#include "client/components/whole_number_text.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
}  // namespace

ScoreGamePage::ScoreGamePage(std::string name, std::string scene_path, float info_top)
    : GamePage(std::move(name), std::move(scene_path)) {
  _info_bar = _add_info_bar(info_top, kInfoHeight, kSide);
  _score_caption =
      _add_info_label(_info_bar, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE);
  _score_label = _add_info_label(_info_bar, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _highscore_caption =
      _add_info_label(_info_bar, "HighscoreCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE);
  _highscore_label = _add_info_label(_info_bar, "HighscoreLabel", "0", gui_style::TITLE_FONT_SIZE);
}

void ScoreGamePage::show_score(double score) {
  // The score changes every frame; its text only when a whole point is passed.
  const int64_t whole = int64_t(std::floor(score));
  // _shown_score starts at 0 to match the label's first text "0"; whoever sets that label
  // elsewhere must keep the two in step.
  if (whole == _shown_score) return;
  _shown_score = whole;
  _score_label->set_text(whole_number_text(score));
}

void ScoreGamePage::show_highscore(double highscore) {
  _highscore_label->set_text(whole_number_text(highscore));
}

void ScoreGamePage::apply_palette(const engine::Ref<Palette>& palette) {
  // The base gets the palette even when it is null; the labels below need a real one.
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : {_score_label, _highscore_label})
    l->add_theme_color_override("font_color", palette->text_color);
  for (engine::Label* l : {_score_caption, _highscore_caption})
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

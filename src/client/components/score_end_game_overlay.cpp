/*
 * Extends the end-of-game panel with a score and a highscore line. The constructor adds both
 * labels to the base's content box and settles whether a revive is on offer; render and
 * apply_palette each run the base's version first and then handle the two labels.
 */
#include "client/components/score_end_game_overlay.h"

#include "engine/i18n/translation_server.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
std::string line(const char* key, int64_t value) {
  return engine::format("%s: %d", engine::tr(key).c_str(), value);
}
}  // namespace

ScoreEndGameOverlay::ScoreEndGameOverlay(std::string name, Revive revive)
    : EndGameOverlay(std::move(name)) {
  set_title(":GAME_OVER");
  // The base offers the revive only when it is laid out at ready.
  _revive_button->set_visible(revive == Revive::kOncePerGame);
  _score_label = _content->add_new_child<engine::Label>("ScoreLabel");
  _score_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _score_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _highscore_label = _content->add_new_child<engine::Label>("HighscoreLabel");
  _highscore_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _highscore_label->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
}

void ScoreEndGameOverlay::render(const engine::Dictionary& data) {
  // The base pays the reward here, so one call of this method means one payment.
  EndGameOverlay::render(data);
  set_title(":GAME_OVER");
  // A missing score shows as 0, and a fraction is cut off: 41.9 shows as 41.
  _score_label->set_text(line(":SCORE", int64_t(data.get("score", 0).as_float(0))));
  _highscore_label->set_text(line(":HIGHSCORE", int64_t(data.get("highscore", 0).as_float(0))));
}

void ScoreEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  // The base's own null check returns from the base method alone, so it is needed again before the
  // palette is read here.
  if (!palette) return;
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _highscore_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

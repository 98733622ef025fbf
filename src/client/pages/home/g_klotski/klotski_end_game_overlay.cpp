/*
 * Fills the end panel's texts after the base render, formatting score and best by the mode played.
 */
#include "client/pages/home/g_klotski/klotski_end_game_overlay.h"

#include "engine/i18n/translation_server.h"
#include "game/g_klotski/g_klotski.h"

namespace app {

void KlotskiEndGameOverlay::render(const engine::Dictionary& data) {
  ScoreEndGameOverlay::render(data);
  set_title(":VICTORY");
  auto mode = data.get("mode").as_object<Mode>();
  if (!mode) mode = Mode::NORMAL;
  const double score = data.get("score", 0).as_float(0);
  // A missing best falls back to MAX, since a lower score is better and 0 would pass for a perfect
  // record.
  const double best = data.get("highscore", GKlotski::MAX).as_float(GKlotski::MAX);
  _score_label->set_text(engine::tr(":SCORE") + ": " + GKlotski::score_text(mode, score));
  _highscore_label->set_text(engine::tr(":HIGHSCORE") + ": " + GKlotski::score_text(mode, best));
}

}  // namespace app

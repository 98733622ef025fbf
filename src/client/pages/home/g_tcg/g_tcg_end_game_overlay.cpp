/*
 * Shows the score and highscore as whole numbers in two labels that the constructor adds to the
 * base's content. A missing entry reads as 0, and the base renders first.
 */
#include "client/pages/home/g_tcg/g_tcg_end_game_overlay.h"

#include <string>

namespace app {

GTcgEndGameOverlay::GTcgEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  _score_label = _content->add_new_child<engine::Label>("ScoreLabel");
  _highscore_label = _content->add_new_child<engine::Label>("HighscoreLabel");
}

void GTcgEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  _score_label->set_text(std::to_string(data.get("score", 0).as_int(0)));
  _highscore_label->set_text(std::to_string(data.get("highscore", 0).as_int(0)));
}

}  // namespace app

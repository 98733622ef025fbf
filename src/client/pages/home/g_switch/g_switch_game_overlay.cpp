/*
 * Adds two centred labels to the base's content and fills them from the result dictionary, with 0
 * standing in for a missing entry.
 */
#include "client/pages/home/g_switch/g_switch_game_overlay.h"

#include "global/gui/gui_style.h"

namespace app {

GSwitchGameOverlay::GSwitchGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  _revive_button->set_visible(false);
  // Loops over the addresses of the member pointers, so the assignment fills the members
  // themselves; comparing the address picks the node name.
  for (engine::Label** label : {&_score_label, &_highscore_label}) {
    *label = _content->add_new_child<engine::Label>(label == &_score_label ? "ScoreLabel"
                                                                           : "HighscoreLabel");
    (*label)->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    (*label)->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  }
}

void GSwitchGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  _score_label->set_text(data.get("score", 0).to_string());
  _highscore_label->set_text(data.get("highscore", 0).to_string());
}

}  // namespace app

/*
 * Fills the end panel from the round's data: the title, the winner's disc and one score per seat.
 * The constructor builds the panels, `render` sets their numbers and `apply_palette` their
 * colours.
 */
#include "client/pages/home/g_dots_and_boxes/dnb_end_game_overlay.h"

#include "client/components/duo_end_titles.h"
#include "engine/ui/box_container.h"
#include "game/g_dots_and_boxes/dnb_player_utils.h"
#include "global/services/palettes/palette.h"

namespace app {

DnbEndGameOverlay::DnbEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  _winner_rect = build_duo_end_panel(*this);
  auto* scores = _content->add_new_child<engine::HBoxContainer>("Scores");
  scores->set_separation(24);
  scores->set_alignment(engine::BoxAlignment::kCenter);
  _p1_panel = scores->add_new_child<DnbScorePanel>("P1Panel", "P1ScoreLabel");
  _p2_panel = scores->add_new_child<DnbScorePanel>("P2Panel", "P2ScoreLabel");
  for (DnbScorePanel* p : {_p1_panel, _p2_panel}) p->set_custom_minimum_size({160, 88});
  _p1_score_label = _p1_panel->label;
  _p2_score_label = _p2_panel->label;
  // Gives the panels colours before any palette arrives. It must come after both are created,
  // since it uses them; inside a constructor the call resolves to this class's own version.
  apply_palette(engine::make_ref<Palette>());
}

void DnbEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  show_duo_end_title(*this, data, false);
  // A missing winner counts as `Player::NONE`, and the disc is tinted for that value.
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  _winner_rect->set_self_modulate(DnbPlayerUtils::get_modulate(winner));
  _p1_panel->set_score(data.get("score_p1", int64_t(0)).as_int(0));
  _p2_panel->set_score(data.get("score_p2", int64_t(0)).as_int(0));
}

void DnbEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _p1_panel->set_colors(palette->color_1, palette->icon_color);
  _p2_panel->set_colors(palette->color_2, palette->background_color);
}

}  // namespace app

/*
 * Extends the shared end panel with a row holding both players' marks. The constructor builds the
 * row once; render then picks the title and the visible marks for each result, and apply_palette
 * tints each mark in its seat's colour.
 */
#include "client/pages/home/g_tic_tac_toe/t3_end_game_overlay.h"

#include "client/components/duo_end_titles.h"
#include "game/g_tic_tac_toe/t3_player_utils.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
// The texture's own size is ignored, so the mark scales into the 96 px square with its proportions
// kept.
engine::TextureRect* mark(engine::Node* parent, const char* name, int seat) {
  auto* r = parent->add_new_child<engine::TextureRect>(name);
  r->set_texture(T3PlayerUtils::get_icon(seat));
  r->set_ignore_texture_size(true);
  r->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  r->set_custom_minimum_size({96, 96});
  r->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return r;
}
}  // namespace

T3EndGameOverlay::T3EndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":TIED");
  // This panel offers no revive, so the inherited button is hidden.
  _revive_button->set_visible(false);
  auto* marks = _content->add_new_child<engine::HBoxContainer>("Marks");
  marks->set_alignment(engine::BoxAlignment::kCenter);
  marks->set_separation(24);
  marks->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _p1_rect = mark(marks, "P1Rect", Player::P1);
  _p2_rect = mark(marks, "P2Rect", Player::P2);
}

void T3EndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  show_duo_end_title(*this, data, true);
  // A missing winner counts as NONE, the same as a tie: both marks show. With P1 as winner only
  // the first mark stays. Both are set on each call, so nothing lingers from an earlier result.
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  _p1_rect->set_visible(winner == Player::P1 || winner == Player::NONE);
  _p2_rect->set_visible(winner == Player::P2 || winner == Player::NONE);
}

void T3EndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  _p1_rect->set_self_modulate(palette->color_1);
  _p2_rect->set_self_modulate(palette->color_2);
}

}  // namespace app

/*
 * Shows the result by reordering and tinting four pictures that are created once and reused for
 * each render. The order of the list's children is the ranking itself, and listed reads it back
 * from there. Colours come from apply_palette and the dimming from render, so either can run again
 * without undoing the other.
 */
#include "client/pages/home/g_ludo/ludo_end_game_overlay.h"

#include <algorithm>

#include "game/g_ludo/ludo_piece.h"
#include "game/g_ludo/ludo_player_utils.h"
#include "game/g_ludo/ludo_rules.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_library.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

LudoSeatPicture::LudoSeatPicture(std::string name, int p) : Control(std::move(name)), player(p) {
  set_mouse_filter(kMouseFilterIgnore);
  set_custom_minimum_size({LudoEndGameOverlay::PICTURE_SIZE, LudoEndGameOverlay::PICTURE_SIZE});
}

// The radius is half the shorter side, so the disc stays round and inside the control: 64 by 64
// gives a radius of 32 around (32, 32).
void LudoSeatPicture::_draw(engine::Canvas& canvas) {
  const engine::Vector2 size = get_size();
  LudoPiece::draw_disc(canvas, size / 2.0f, std::min(size.x, size.y) / 2, color, icon);
}

LudoEndGameOverlay::LudoEndGameOverlay(std::string name) : EndGameOverlay(std::move(name)) {
  set_title(":GAME_OVER");
  _revive_button->set_visible(false);
  _list = _content->add_new_child<engine::VBoxContainer>("Seats");
  _list->set_separation(12);
  _list->set_alignment(engine::BoxAlignment::kCenter);
  for (int s = 0; s < 4; ++s) {
    auto* pic = _list->add_new_child<LudoSeatPicture>(engine::format("P%d", s + 1), 1 << s);
    pic->set_h_size_flags(engine::kSizeShrinkCenter);
    _pictures[size_t(s)] = pic;
  }
  // Gives the pictures colours before a page palette arrives. It has to follow the loop, because
  // apply_palette dereferences all four picture pointers.
  apply_palette(engine::make_ref<Palette>());
}

std::vector<LudoSeatPicture*> LudoEndGameOverlay::listed() const {
  std::vector<LudoSeatPicture*> out;
  for (int i = 0; i < _list->get_child_count(); ++i)
    if (auto* p = dynamic_cast<LudoSeatPicture*>(_list->get_child(i))) out.push_back(p);
  return out;
}

void LudoEndGameOverlay::render(const engine::Dictionary& data) {
  EndGameOverlay::render(data);
  // Set again after the base has rendered, so this title stands whatever the base put there.
  set_title(":GAME_OVER");
  const engine::Array done = data.get("completed_players").as_array();
  const engine::Array humans = data.get("human_players").as_array();
  std::vector<int> order;
  for (size_t i = 0; i < done.size(); ++i) order.push_back(int(done[i].as_int(0)));
  bool person_finished = false;
  for (size_t i = 0; i < humans.size(); ++i)
    person_finished |=
        std::find(order.begin(), order.end(), int(humans[i].as_int(0))) != order.end();
  // Seat order first, then the finished ones moved to the top in finishing order.
  for (int s = 0; s < 4; ++s) _list->move_child(_pictures[size_t(s)], s);
  // The reset to seat order above keeps an earlier game's ranking from leaking into the unfinished
  // seats. For finishers 8 then 2, P4 moves to place 0 and P2 to place 1, giving P4, P2, P1, P3.
  // An entry that is no seat is skipped without using up a place.
  int top = 0;
  for (int player : order) {
    const int s = ludo::seat_index(player);
    if (s < 0) continue;
    _list->move_child(_pictures[size_t(s)], top++);
  }
  for (LudoSeatPicture* p : _pictures) {
    const bool finished = std::find(order.begin(), order.end(), p->player) != order.end();
    p->set_modulate(finished ? engine::colors::kWhite : dimmed());
  }
  if (person_finished)
    if (SfxManager* sfx = SfxManager::instance()) sfx->play(SfxLibrary::WON);
}

void LudoEndGameOverlay::apply_palette(const engine::Ref<Palette>& palette) {
  EndGameOverlay::apply_palette(palette);
  if (!palette) return;
  for (LudoSeatPicture* p : _pictures) {
    p->color = LudoPlayerUtils::get_modulate(*palette, p->player);
    p->icon = palette->icon_color;
    p->queue_redraw();
  }
}

}  // namespace app

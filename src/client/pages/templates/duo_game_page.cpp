/*
 * Lays out the turn indicator, the board's anchor and the undo button around a two-player game,
 * and handles paying for an undo. A subclass passes its board's height, puts the board into the
 * anchor and implements _undo_game; the button's press runs undo(), which talks to the ticket
 * service and then to that method. The indicator's tint is set both by a palette and by a turn
 * change.
 */
#include "client/pages/templates/duo_game_page.h"

#include "engine/i18n/translation_server.h"
#include "game/player_utils.h"
#include "global/gui/gui_style.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/toast_manager.h"

namespace app {

using engine::LayoutPreset;

namespace {
constexpr const char* kDiscSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="11" fill="#fff"/></svg>)";
}  // namespace

const engine::Ref<engine::Texture>& DuoGamePage::disc_texture() {
  // Rendered on the first call and then shared by every page, so the returned reference stays
  // valid after a page is gone.
  static const engine::Ref<engine::Texture> disc =
      engine::Texture::from_svg_text(kDiscSvg, 144, 144);
  return disc;
}

const engine::Ref<engine::Texture>& DuoGamePage::small_disc_texture() {
  static const engine::Ref<engine::Texture> disc = engine::Texture::from_svg_text(kDiscSvg, 40, 40);
  return disc;
}

DuoGamePage::DuoGamePage(std::string name, std::string scene_path, float board_height)
    : GamePage(std::move(name), std::move(scene_path)) {
  _player_rect = add_new_child<engine::TextureRect>("PlayerRect");
  _player_rect->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
  // Offsets count from the middle of the top edge: the disc spans -36 to 36 across and 136 to 208
  // down.
  _player_rect->set_offset(engine::kSideLeft, -INDICATOR_SIZE / 2);
  _player_rect->set_offset(engine::kSideRight, INDICATOR_SIZE / 2);
  _player_rect->set_offset(engine::kSideTop, INDICATOR_TOP);
  _player_rect->set_offset(engine::kSideBottom, INDICATOR_TOP + INDICATOR_SIZE);
  _player_rect->set_texture(disc_texture());
  // The picture is 144 pixels wide, twice the indicator; without this its own size would set the
  // control's minimum and override the offsets.
  _player_rect->set_ignore_texture_size(true);
  _player_rect->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _player_rect->set_mouse_filter(engine::Control::kMouseFilterIgnore);

  // The board is the game's content: pausable like the game.
  _board_anchor = add_new_child<engine::Control>("BoardAnchor");
  _board_anchor->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  _board_anchor->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _board_anchor->set_process_mode(engine::ProcessMode::kPausable);

  _undo_button = add_new_child<engine::Button>("UndoButton", ":UNDO");
  _undo_button->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // Measured from the screen's centre: a board 600 high ends at 300, so the button spans 340 to
  // 436.
  const float top = board_height / 2 + 40;
  _undo_button->set_offset(engine::kSideLeft, -UNDO_WIDTH / 2);
  _undo_button->set_offset(engine::kSideRight, UNDO_WIDTH / 2);
  _undo_button->set_offset(engine::kSideTop, top);
  _undo_button->set_offset(engine::kSideBottom, top + UNDO_HEIGHT);
  _undo_button->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _undo_button->pressed.connect(this, [this] { undo(); });
}

void DuoGamePage::undo() {
  TicketManager* tickets = TicketManager::instance();
  // Only looks at the count and spends nothing yet. A missing ticket service is treated like an
  // empty purse.
  if (!tickets || (tickets->count <= 0 && !tickets->is_unlimited())) {
    offer_tickets();
    return;
  }
  if (!_undo_game()) return;
  tickets->consume_or_unlimited(1);
  // Made after the charge, so the count shown is what is left.
  if (auto* toasts = ToastManager::instance())
    toasts->make_toast(
        engine::format("%s: %d", engine::tr(":REMAINING_TICKETS").c_str(), int(tickets->count)));
}

void DuoGamePage::_on_player_switched(int seat) {
  _player_rect->set_self_modulate(PlayerUtils::get_modulate(seat));
}

void DuoGamePage::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // Writes the same property as _on_player_switched, so the later of the two calls decides the
  // colour.
  _player_rect->set_self_modulate(palette->color_1);
}

}  // namespace app

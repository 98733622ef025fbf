#pragma once
// The page of a two-player board game: the turn indicator (tinted with the colour of the seat
// whose turn begins), the board in the middle and the undo button below it, which takes one
// move back for a ticket. The ticket is checked before the undo is tried and charged only when
// the game accepts it; without a ticket (and not unlimited) the out-of-ticket offer opens. The
// page's palette step replaces the template's: the indicator takes P1's colour.
#include <string>

#include "client/pages/templates/game_page.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "engine/ui/texture_rect.h"

namespace app {

class DuoGamePage : public GamePage {
 public:
  static constexpr float INDICATOR_TOP = 136;
  static constexpr float INDICATOR_SIZE = 72;
  static constexpr float UNDO_WIDTH = 300;
  static constexpr float UNDO_HEIGHT = 96;

  DuoGamePage(std::string name, std::string scene_path, float board_height);

  // --- components ---
  engine::TextureRect* _player_rect = nullptr;
  engine::Button* _undo_button = nullptr;
  // Centred on the screen: the page puts its board (and what draws over it) inside.
  engine::Control* _board_anchor = nullptr;

  // The undo button: the ticket, then the game's undo.
  void undo();
  void apply_palette(const engine::Ref<Palette>& palette) override;

  // A white disc, the default picture of the indicator; a small one for buttons and markers.
  static const engine::Ref<engine::Texture>& disc_texture();
  static const engine::Ref<engine::Texture>& small_disc_texture();

 protected:
  // The game's undo: whether it was accepted.
  virtual bool _undo_game() = 0;
  // On the game's turn signal.
  virtual void _on_player_switched(int seat);
};

}  // namespace app

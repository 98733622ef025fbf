/*
 * Assembles the game, its board and both overlays, and hands the shared page logic of DuoGamePage
 * what it needs through the base pointers. A seat change travels from the game's signal to
 * _on_player_switched, which swaps the mark and then lets the base class react.
 */
#include "client/pages/home/g_tic_tac_toe/g_tic_tac_toe_page.h"

#include "game/g_tic_tac_toe/t3_player_utils.h"
#include "global/services/random_manager.h"

namespace app {

GTicTacToePage::GTicTacToePage() : DuoGamePage("GTicTacToePage", PATH, T3Board::SIDE) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GTicTacToe>();

  _board = _board_anchor->add_new_child<T3Board>();
  // Shifts the board by half its side so that its centre sits on the anchor.
  _board->set_position({-T3Board::SIDE / 2, -T3Board::SIDE / 2});
  _winner_line = _board_anchor->add_new_child<WinnerLine>();
  _winner_line->set_width(16);
  _game->_board = _board;
  _game->_winner_line = _winner_line;
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));
  // Shows the first seat's mark until the first player_switched arrives.
  _player_rect->set_texture(T3PlayerUtils::get_icon(Player::P1));

  _t3_config_overlay = add_new_child<T3ConfigOverlay>();
  _config_overlay = _t3_config_overlay;
  _t3_endgame_overlay = add_new_child<T3EndGameOverlay>();
  _endgame_overlay = _t3_endgame_overlay;
}

GTicTacToePage::~GTicTacToePage() {
  // Runs here because the members of this class are gone once the base destructor starts.
  cancel_tasks();
}

void GTicTacToePage::_ready() {
  DuoGamePage::_ready();
  if (!is_set_up()) return;
  _game->player_switched.connect(this, [this](int seat) { _on_player_switched(seat); });
}

bool GTicTacToePage::_undo_game() {
  return _game && _game->undo();
}

void GTicTacToePage::_on_player_switched(int seat) {
  _player_rect->set_texture(T3PlayerUtils::get_icon(seat));
  DuoGamePage::_on_player_switched(seat);
}

}  // namespace app

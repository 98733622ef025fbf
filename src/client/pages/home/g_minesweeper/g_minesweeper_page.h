#pragma once
// The Minesweeper page: the flags left, the clock, the best time (normal mode) or a time bar
// (challenge mode) above the board. A frame after it is ready it measures how many rows fit
// below the flag icon and hands that limit to the game and to the configuration panel. The
// loading cover hides the board while it is built.
#include "client/pages/home/g_minesweeper/ms_config_overlay.h"
#include "client/pages/home/g_minesweeper/ms_end_game_overlay.h"
#include "client/pages/templates/timed_game_page.h"
#include "engine/core/task.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "game/g_minesweeper/g_minesweeper.h"
#include "game/g_minesweeper/ms_board.h"

namespace app {

class GMinesweeperPage : public TimedGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_minesweeper/g_minesweeper_page";
  static constexpr const char* GAME_NAME = "g_minesweeper";

  GMinesweeperPage();
  ~GMinesweeperPage() override;

  // --- components ---
  GMinesweeper* _game = nullptr;
  MsBoard* _board = nullptr;
  MsConfigOverlay* _ms_config_overlay = nullptr;
  MsEndGameOverlay* _ms_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::TextureRect* _flag_icon = nullptr;
  engine::Label* _flags_label = nullptr;

  // The row limit measured from the screen (0 before the measure).
  int get_row_limit() const { return _row_limit; }

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  engine::Task<> _measure_async();
  float _play_top() const;
  void _place_board();
  void _show_flags();

  int _row_limit = 0;
};

}  // namespace app

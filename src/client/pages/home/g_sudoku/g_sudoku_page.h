#pragma once
// The Sudoku page: the clock and the best time above the board, the digit pad below it, then
// notes, erase, hint (for a ticket) and clear-selection, and the switches of the board's marks.
// While a new puzzle is generated the loading cover hides the page, and a progress bar on a layer
// of its own above the cover shows the generator's walk.
#include <array>

#include "client/pages/home/g_sudoku/sudoku_config_overlay.h"
#include "client/pages/home/g_sudoku/sudoku_end_game_overlay.h"
#include "client/pages/home/g_sudoku/sudoku_settings.h"
#include "client/pages/templates/timed_game_page.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/g_sudoku/g_sudoku.h"
#include "game/g_sudoku/sudoku_board.h"

namespace app {

class GSudokuPage : public TimedGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_sudoku/g_sudoku_page";
  static constexpr const char* GAME_NAME = "g_sudoku";

  GSudokuPage();
  ~GSudokuPage() override;

  // --- components ---
  GSudoku* _game = nullptr;
  SudokuBoard* _board = nullptr;
  SudokuConfigOverlay* _sudoku_config_overlay = nullptr;
  SudokuEndGameOverlay* _sudoku_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::HBoxContainer* _digit_pad = nullptr;
  // Digit d at index d - 1, named "Digit<d>".
  std::array<engine::Button*, 9> _digit_buttons{};
  engine::HBoxContainer* _tools = nullptr;
  // A button in toggle mode: the digit buttons enter notes while it is pressed.
  engine::Button* _notes_toggle = nullptr;
  engine::Button* _erase_button = nullptr;
  engine::Button* _hint_button = nullptr;
  engine::Button* _undo_button = nullptr;
  SudokuSettings* _settings = nullptr;
  // Layer 127 like the loading cover, made after it, so it draws above it.
  engine::CanvasLayer* _progress_layer = nullptr;
  engine::ProgressBar* _progress_bar = nullptr;

  // A digit button: the digit, or its note with the notes toggle on.
  void press_digit(int digit);
  // One ticket (none while unlimited) for a hint, or the out-of-ticket offer; nothing unless the
  // game is started with an unsolved cell.
  void ask_hint();

  void _ready() override;
  void _exit_tree() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  // The pad's own flat styles (the theme's margins are too wide for nine buttons in a row).
  void _style(engine::Button* button);

  engine::Ref<engine::StyleBoxFlat> _button_normal, _button_pressed, _button_on;
  engine::Ref<engine::StyleBoxFlat> _bar_back;
  engine::Ref<engine::StyleBoxFlat> _bar_fill;
};

}  // namespace app

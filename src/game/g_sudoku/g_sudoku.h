#pragma once
// One game of Sudoku on its board: the timed frame's clock and best time per difficulty (normal
// mode only), the reward, the automatic save, a start that generates a new puzzle (under the
// loading cover) or restores the saved one, the stop on solving and the restart. A game ends only
// when it is solved: there is no revive. Edits are passed to the board and saved at once; a hint
// reaches the file with the next edit or automatic save.
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/ui/base_button.h"
#include "game/g_sudoku/sudoku_board.h"
#include "game/g_sudoku/sudoku_serializer.h"
#include "game/g_sudoku/sudoku_snapshot.h"
#include "game/mode.h"
#include "game/timed_game.h"

namespace app {

class GSudoku : public TimedGame {
 public:
  GSudoku();
  ~GSudoku() override;

  // --- exported ---
  int easy_removals = 36;
  int moderate_removals = 46;
  int hard_removals = 56;
  double auto_save_interval = 5;

  // --- references ---
  engine::Weak<SudokuBoard> board;
  // Clears the board's selection; Sudoku keeps no history of moves.
  engine::Weak<engine::BaseButton> _undo_button;

  int removals_for(const engine::Ref<Difficulty>& difficulty) const;

  engine::Signal<double> load_progressed;

  // Edits, each followed by a save.
  void set_value(int value);
  void toggle_note(int note);
  void erase();
  // Writes no save itself.
  void hint();

  // The saved game, or null (a damaged file is logged).
  engine::Ref<SudokuSnapshot> load_snapshot();
  void delete_saved_game();

  void _ready() override;
  void _process(double delta) override;

 protected:
  engine::Dictionary _get_reward(const engine::Dictionary& data) override;
  engine::Task<> _do_start_async(engine::Dictionary data) override;
  engine::Task<> _do_stop_async(engine::Dictionary data) override;
  engine::Task<> _do_restart_async(engine::Dictionary data) override;

 private:
  // Only while started.
  void _save_snapshot();
  void _on_solved();

  double _since_save = 0;
  // A new game saves at the end of the frame it started in.
  bool _save_pending = false;
  SudokuSerializer _serializer;
};

}  // namespace app

#pragma once
// The Dots and Boxes board: (row_count + 1) × 6 dot cells in a grid, built from the dot cell's
// scene at each reset. The position (lines, box owners, whose turn, scores) is DnbRules'; the
// board animates each line and the boxes it closes, keeps the scores as each fill animation
// ends, and shows the latest line enlarged.
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"
#include "engine/ui/grid_container.h"
#include "game/g_dots_and_boxes/dnb_cell.h"
#include "game/g_dots_and_boxes/dnb_rules.h"

namespace app {

class DnbBoard : public engine::Control {
 public:
  static constexpr double ANIM_TIME = DnbLine::ANIM_TIME;
  static constexpr int COL_COUNT = DnbRules::COL_COUNT;

  DnbBoard();
  ~DnbBoard() override;

  // current_player was set (every assignment, changed or not).
  engine::Signal<int> player_switched;
  // A dot cell reported a press on an undrawn line.
  engine::Signal<DnbLine*> line_selected;
  // A box changed owner (its animation ended; the scores are counted).
  engine::Signal<DnbCell*> cell_player_changed;

  // --- components ---
  engine::GridContainer* _grid_container = nullptr;

  DnbRules& rules() { return _rules; }
  const DnbRules& rules() const { return _rules; }
  int row_count() const { return _rules.row_count(); }
  int col_count() const { return COL_COUNT; }
  int current_player() const { return _rules.current_player; }
  void set_current_player(int player);
  int score_p1() const { return _rules.score_p1; }
  int score_p2() const { return _rules.score_p2; }
  const engine::OrderedSet<int>& free_lines() const { return _rules.free_lines(); }
  DnbLine* previous_line() const { return _previous; }
  // The board's size for `rows`.
  static engine::Vector2 size_for(int rows);

  // Frees the old dot cells, waits until they are gone, and builds `rows` rows of boxes.
  engine::Task<> reset_async(int rows);
  // Draws a free line for the seat to move, gives it the boxes it closes, passes the turn when
  // it closes none; nothing when the line is drawn.
  engine::Task<> play_async(DnbLine* line);
  // Takes the newest line back with its boxes; the turn goes back when it closed none.
  engine::Task<> revert_async(DnbLine* line);
  bool can_play() const { return _rules.can_play(); }
  bool can_play_line(const DnbLine* line) const;
  DnbLine* get_line(int row, int col, int direction) const;
  DnbLine* line_of(int index) const;
  DnbCell* get_cell(int row, int col) const;
  static int index_of(const DnbLine* line);

 private:
  void _on_cell_player_changed(DnbCell* cell, int from, int to);

  DnbRules _rules;
  std::vector<DnbCell*> _cells;
  DnbLine* _previous = nullptr;
};

}  // namespace app

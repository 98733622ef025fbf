#pragma once
// One dot cell of the Dots and Boxes board, a grid of its dot, the line to its right, the line
// below it and the fill of the box whose top-left corner it is. The last column has no right
// line and no box, the last row no line below and no box: those parts are hidden, and the cell
// lays itself out in 2 columns (1 in the last column). A box changing owner grows (or shrinks)
// its fill, tinted with the owner's colour, and then reports player_changed.
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/grid_container.h"
#include "engine/util/tween.h"
#include "game/g_dots_and_boxes/dnb_line.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class DnbCell : public engine::GridContainer, public PaletteReceiver {
 public:
  static constexpr const char* PATH = "game/g_dots_and_boxes/dnb_cell";
  static constexpr float DOT = DnbLine::THICKNESS;
  static constexpr float BOX = DnbLine::LENGTH;
  static constexpr float PITCH = DOT + BOX;

  DnbCell();
  ~DnbCell() override;

  // --- exported ---
  double tween_time = 0.12;
  // The board's size, set before the cell enters the tree.
  int row_count = 5;
  int col_count = 5;

  // --- components ---
  engine::Control* _dot = nullptr;
  DnbLine* hline = nullptr;
  DnbLine* vline = nullptr;
  engine::Control* _fill_holder = nullptr;
  engine::Control* _fill = nullptr;

  int row = 0;
  int col = 0;
  // The owner of its box; NONE while unowned.
  int player = Player::NONE;

  // One of its lines was pressed while undrawn.
  engine::Signal<DnbLine*> line_selected;
  // An animated change of the box owner has finished: the cell, the old and the new owner.
  engine::Signal<DnbCell*, int, int> player_changed;

  // Places the cell and its two lines at (row, col), and names it Cell_<row>_<col>.
  void set_cell(int row, int col);
  DnbLine* line(int direction) const { return direction == DnbLine::V ? vline : hline; }

  engine::Task<> play_async(int player, int direction);
  engine::Task<> revert_async(int direction);
  // Gives the box to the seat (NONE takes it away) with the fill animation, then
  // player_changed; nothing when the owner stays.
  engine::Task<> set_player_async(int player);

  void apply_palette(const engine::Ref<Palette>& palette) override;
  void _ready() override;

 private:
  engine::Ref<engine::Tween> _tween;
};

}  // namespace app

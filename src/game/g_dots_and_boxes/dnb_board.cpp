/*
 * Carries out moves on the board by changing the rules' position first and then animating the
 * lines and cells to match. Cells are built by reset_async and owned by the grid container; _cells
 * holds plain pointers to them row by row, which is what the lookups by row and column rely on.
 * Each cell's signals are passed on to the board's listeners, and a change of box owner is counted
 * in the rules on its way through.
 */
#include "game/g_dots_and_boxes/dnb_board.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "global/scene_registry.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;

DnbBoard::DnbBoard() : Control("DnbBoard") {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  _grid_container = add_new_child<engine::GridContainer>("GridContainer");
  _grid_container->set_mouse_filter(kMouseFilterIgnore);
  _grid_container->set_columns(DnbRules::DOT_COLS);
  _grid_container->add_theme_constant_override("h_separation", 0);
  _grid_container->add_theme_constant_override("v_separation", 0);
  set_size(size_for(_rules.row_count()));
}

DnbBoard::~DnbBoard() {
  cancel_tasks();
}

// Dots outnumber boxes by one in both directions, hence the extra DOT: 5 rows take 5 pitches and a
// closing dot.
engine::Vector2 DnbBoard::size_for(int rows) {
  return {COL_COUNT * DnbCell::PITCH + DnbCell::DOT, float(rows) * DnbCell::PITCH + DnbCell::DOT};
}

void DnbBoard::set_current_player(int player) {
  _rules.current_player = player;
  player_switched.emit(player);
}

int DnbBoard::index_of(const DnbLine* line) {
  return line ? DnbRules::index(line->row, line->col, line->direction) : -1;
}

// Cells lie row by row with 6 dots in each, so (2, 3) is at 2 * 6 + 3 = 15. The size check matters
// while the rules already describe a board whose cells are not built, as before the first reset:
// the answer is then null.
DnbCell* DnbBoard::get_cell(int row, int col) const {
  if (!_rules.has_dot(row, col)) return nullptr;
  const size_t i = size_t(row * DnbRules::DOT_COLS + col);
  return i < _cells.size() ? _cells[i] : nullptr;
}

DnbLine* DnbBoard::get_line(int row, int col, int direction) const {
  if (!_rules.has_line(row, col, direction)) return nullptr;
  DnbCell* cell = get_cell(row, col);
  return cell ? cell->line(direction) : nullptr;
}

DnbLine* DnbBoard::line_of(int index) const {
  if (!_rules.has_line(index)) return nullptr;
  return get_line(DnbRules::row_of(index), DnbRules::col_of(index), DnbRules::direction_of(index));
}

bool DnbBoard::can_play_line(const DnbLine* line) const {
  return line && _rules.free_lines().has(index_of(line));
}

Task<> DnbBoard::reset_async(int rows) {
  // It points into a cell that is about to be freed.
  _previous = nullptr;
  if (!_cells.empty()) {
    engine::SceneTree* tree = get_tree();
    if (!tree) {
      // Outside a tree nothing would free them: take them out now.
      for (DnbCell* cell : _cells) _grid_container->remove_child(cell).reset();
    } else {
      // queue_free frees at the end of the frame: build only once the old cells are gone.
      engine::Weak<DnbCell> last(_cells.back());
      for (DnbCell* cell : _cells) cell->queue_free();
      while (last.get()) co_await tree->process_frame;
    }
    _cells.clear();
  }
  _rules.reset(rows);
  set_current_player(Player::P1);
  const int n = _rules.row_count();
  set_size(size_for(n));
  set_custom_minimum_size(size_for(n));
  // Both loops run one past the boxes, since the last row and column hold only closing dots and
  // lines: 5 rows of boxes need 6 × 6 = 36 cells.
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c < DnbRules::DOT_COLS; ++c) {
      std::unique_ptr<DnbCell> made = SceneRegistry::instantiate_as<DnbCell>(DnbCell::PATH);
      if (!made) made = std::make_unique<DnbCell>();
      DnbCell* cell = made.get();
      // Position and board size must be set before add_child, because the cell's _ready decides
      // from them which parts to hide.
      cell->set_cell(r, c);
      cell->row_count = n;
      cell->col_count = COL_COUNT;
      cell->line_selected.connect(this, [this](DnbLine* l) { line_selected.emit(l); });
      cell->player_changed.connect(
          this, [this](DnbCell* c, int from, int to) { _on_cell_player_changed(c, from, to); });
      _grid_container->add_child(std::move(made));
      _cells.push_back(cell);
    }
}

void DnbBoard::_on_cell_player_changed(DnbCell* cell, int from, int to) {
  _rules.count_change(from, to);
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("fill");
  cell_player_changed.emit(cell);
}

Task<> DnbBoard::play_async(DnbLine* line) {
  const int i = index_of(line);
  // The seat is copied because the turn may change during the waits below; line, boxes and the
  // swap must all use the one that moved.
  const int seat = _rules.current_player;
  // The line is taken before the first wait, so a second call for it ends here instead of drawing
  // it twice.
  if (!_rules.take_line(i, seat)) co_return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  co_await line->set_player_async(seat);
  const DnbRules::Boxes closed = _rules.closed_by(i);
  for (const DnbRules::Box& b : closed) {
    _rules.set_box_player(b, seat);
    // Detached, so that two boxes closed by one line fill together; the single wait below serves
    // both.
    if (DnbCell* cell = get_cell(b.row, b.col)) cell->set_player_async(seat).detach();
  }
  // Closing a box keeps the turn, so only the other branch passes it on.
  if (closed.count > 0) {
    // A timer, not a tween: the wait lasts also with animations off.
    if (engine::SceneTree* tree = get_tree()) co_await tree->create_timer(ANIM_TIME, false);
  } else {
    set_current_player(PlayerUtils::swap(seat));
  }
  if (_previous && _previous != line) _previous->unfocus_async().detach();
  _previous = line;
}

Task<> DnbBoard::revert_async(DnbLine* line) {
  const int i = index_of(line);
  if (!_rules.give_line(i)) co_return;
  line->revert_player_async().detach();
  bool owned = false;
  // A box needs all four sides to have an owner, so an owned box beside the newest line was closed
  // by that line. Each removal is awaited, so its score change is counted before the next step.
  for (const DnbRules::Box& b : _rules.boxes_beside(i)) {
    if (_rules.box_player(b.row, b.col) == Player::NONE) continue;
    owned = true;
    _rules.set_box_player(b, Player::NONE);
    if (DnbCell* cell = get_cell(b.row, b.col)) co_await cell->set_player_async(Player::NONE);
  }
  // A line that closed nothing had passed the turn, so it is handed back: P1 draws, P2 is to move,
  // and the revert makes it P1 again. After a closing line the mover still holds the turn.
  if (!owned) set_current_player(PlayerUtils::swap(_rules.current_player));
}

}  // namespace app

/*
 * Shows a Gomoku position as a grid of cells and keeps it in step with GomokuRules, which holds
 * the actual state. Animated plays and take-backs change the rules around an awaited cell
 * animation, while play and revert do the same at once for a search. Each entry point checks the
 * coordinates before it turns them into an index.
 */
#include "game/g_gomoku/gomoku_board.h"

#include <memory>

#include "engine/core/scene_tree.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;

GomokuBoard::GomokuBoard() : Control("GomokuBoard") {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  set_size({WIDTH, HEIGHT});
  set_custom_minimum_size({WIDTH, HEIGHT});
  for (int i = 0; i < GomokuRules::CELL_COUNT; ++i) {
    const Cell c = GomokuRules::cell_of(i);
    auto* cell = add_child(std::make_unique<GomokuCell>(c.row, c.col));
    // Index 15 is row 1, column 2, so its cell sits at x = 104, y = 52. The node tree owns the
    // cells; _cells keeps plain pointers for lookup by index.
    cell->set_position({float(c.col) * GomokuCell::SIZE, float(c.row) * GomokuCell::SIZE});
    _cells[size_t(i)] = cell;
  }
}

GomokuBoard::~GomokuBoard() {
  cancel_tasks();
}

void GomokuBoard::_ready() {
  for (GomokuCell* cell : _cells) {
    cell->pressed.connect(this, [this](GomokuCell* c) { cell_pressed.emit(c->cell()); });
    // Keeps the free set right when a stone is changed directly on a cell. After play_async the
    // index has already been taken, and the cell's reset and reset_async do not emit this signal.
    cell->player_changed.connect(this, [this](GomokuCell* c, int player) {
      const int i = GomokuRules::index(c->row, c->col);
      if (player == Player::NONE)
        _rules.give_free(i);
      else
        _rules.take_free(i);
    });
  }
}

GomokuCell* GomokuBoard::get_cell(int row, int col) const {
  return is_cell_valid(row, col) ? _cells[size_t(GomokuRules::index(row, col))] : nullptr;
}

std::optional<Cell> GomokuBoard::last_play() const {
  if (!_rules.last_play) return std::nullopt;
  return GomokuRules::cell_of(*_rules.last_play);
}

Task<> GomokuBoard::_wait(double seconds) {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  co_await tree->create_timer(seconds, false);
}

Task<> GomokuBoard::reset_async() {
  _rules.reset();
  // The shrinking runs side by side, detached; one timer then stands for all the cells. The rules
  // are already empty by this time.
  for (GomokuCell* cell : _cells) cell->reset_async().detach();
  co_await _wait(GomokuCell::FILL_TIME);
}

Task<std::optional<GomokuBoard::Outcome>> GomokuBoard::play_async(Cell cell) {
  if (!is_cell_valid(cell.row, cell.col)) co_return std::nullopt;
  const int i = GomokuRules::index(cell.row, cell.col);
  // Taking the cell before the first await claims it: a second call for the same cell during the
  // animation gets none, without sound.
  if (!_rules.take_free(i)) co_return std::nullopt;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  const int seat = _rules.current_player;
  _rules.set_player(i, seat);
  co_await _cells[size_t(i)]->set_player_async(seat);
  _rules.last_play = i;
  _rules.placed_cells.add(i);
  // The turn passes after the animation, so current_player still names the seat whose stone is
  // growing.
  _rules.pass_turn();
  co_return _rules.outcome_for(i);
}

std::optional<GomokuBoard::Outcome> GomokuBoard::play(Cell cell) {
  if (!is_cell_valid(cell.row, cell.col)) return std::nullopt;
  const int i = GomokuRules::index(cell.row, cell.col);
  if (!_rules.free_cells().has(i)) return std::nullopt;
  // This must come before _rules.play, which passes the turn and would leave the other seat here.
  _cells[size_t(i)]->player = _rules.current_player;
  return _rules.play(i);
}

void GomokuBoard::revert(Cell cell) {
  if (!is_cell_valid(cell.row, cell.col)) return;
  const int i = GomokuRules::index(cell.row, cell.col);
  _rules.revert(i);
  _cells[size_t(i)]->reset();
}

Task<> GomokuBoard::revert_async(Cell cell) {
  if (!is_cell_valid(cell.row, cell.col)) co_return;
  const int i = GomokuRules::index(cell.row, cell.col);
  _rules.give_free(i);
  _rules.set_player(i, Player::NONE);
  co_await _cells[size_t(i)]->set_player_async(Player::NONE);
  _rules.pass_turn();
}

}  // namespace app

/*
 * Keeps two records of one position, the marks in _rules and those shown by the cells, and changes
 * them together. The silent play() and clear() do so at once, while play_async() and
 * revert_async() wait for the cell's animation before passing the turn and sending `played`.
 * Listeners to `played` therefore already see the next player.
 */
#include "game/g_tic_tac_toe/t3_board.h"

#include <memory>

#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

using engine::Task;

namespace {
constexpr float kSeparatorWidth = 6;
}  // namespace

T3Board::T3Board() : Control("T3Board") {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  set_size({SIDE, SIDE});
  set_custom_minimum_size({SIDE, SIDE});
  _grid = add_new_child<engine::GridContainer>("Grid");
  _grid->set_columns(T3Rules::SIZE);
  _grid->add_theme_constant_override("h_separation", int(SEPARATION));
  _grid->add_theme_constant_override("v_separation", int(SEPARATION));
  _grid->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  _grid->set_mouse_filter(kMouseFilterIgnore);
  for (int i = 0; i < T3Rules::CELL_COUNT; ++i) {
    const Cell c = T3Rules::cell_of(i);
    _cells[size_t(i)] = _grid->add_child(std::make_unique<T3Cell>(c.row, c.col));
  }
  const Palette defaults;
  for (int k = 1; k < T3Rules::SIZE; ++k) {
    // Centres the bar in its gap: for k = 1 the gap starts at one cell width and is 16 wide, so
    // the bar, 6 wide, starts 5 into it.
    const float at = k * T3Cell::SIZE + (k - 0.5f) * SEPARATION - kSeparatorWidth / 2;
    auto* v = add_new_child<engine::ColorRect>("VSeparator" + std::to_string(k));
    v->set_position({at, 0});
    v->set_size({kSeparatorWidth, SIDE});
    auto* h = add_new_child<engine::ColorRect>("HSeparator" + std::to_string(k));
    h->set_position({0, at});
    h->set_size({SIDE, kSeparatorWidth});
    for (engine::ColorRect* s : {v, h}) {
      s->set_color(defaults.text_color);
      s->set_mouse_filter(kMouseFilterIgnore);
      _separators.push_back(s);
    }
  }
}

T3Board::~T3Board() {
  // A suspended play or take-back would go on to use _rules, so tasks are cancelled before the
  // members go.
  cancel_tasks();
}

void T3Board::_ready() {
  for (T3Cell* cell : _cells) {
    cell->pressed.connect(this, [this, cell] {
      // The mark is checked at the time of the press, so the connection can stay for every round.
      if (cell->player == Player::NONE) cell_selected.emit(cell->cell());
    });
  }
}

T3Cell* T3Board::get_cell(int row, int col) const {
  if (row < 0 || row >= T3Rules::SIZE || col < 0 || col >= T3Rules::SIZE) return nullptr;
  return _cells[size_t(T3Rules::index(row, col))];
}

void T3Board::reset() {
  _rules.reset();
  for (T3Cell* cell : _cells) cell->reset();
}

void T3Board::play(Cell cell) {
  const int i = T3Rules::index(cell.row, cell.col);
  if (!_rules.free_cells().has(i)) return;
  // The mark is read before _rules.play(), so the cell shows the player who moved.
  _cells[size_t(i)]->player = _rules.current_player;
  _rules.play(i);
}

// The cell must lie on the board, as its index is used directly.
void T3Board::clear(Cell cell) {
  const int i = T3Rules::index(cell.row, cell.col);
  _rules.clear(i);
  _cells[size_t(i)]->player = Player::NONE;
}

Task<> T3Board::play_async(Cell cell) {
  T3Cell* c = get_cell(cell.row, cell.col);
  if (!c) co_return;
  const int i = T3Rules::index(cell.row, cell.col);
  // Taking the cell before the wait makes a second call for it during the animation end here,
  // without sound or signal.
  if (!_rules.take_free(i)) co_return;
  if (SfxManager* sfx = SfxManager::instance()) sfx->play("pop");
  // Held in a local so that the rules and the cell get the same mark.
  const int seat = _rules.current_player;
  _rules.set_player(i, seat);
  co_await c->set_player_async(seat);
  _rules.pass_turn();
  played.emit();
}

Task<> T3Board::revert_async(Cell cell) {
  T3Cell* c = get_cell(cell.row, cell.col);
  if (!c) co_return;
  const int i = T3Rules::index(cell.row, cell.col);
  _rules.give_free(i);
  _rules.set_player(i, Player::NONE);
  co_await c->set_player_async(Player::NONE);
  // With two seats, passing the turn once more hands it back to the player whose mark was removed.
  _rules.pass_turn();
  played.emit();
}

void T3Board::apply_palette(const engine::Ref<Palette>& palette) {
  // Without a palette the separators keep their present colour.
  if (!palette) return;
  for (engine::ColorRect* s : _separators) s->set_color(palette->text_color);
}

}  // namespace app

/*
 * Keeps the rules' well, a grid of pointers to the locked tiles and the nodes on screen in step.
 * Moves and turns are tried on a copy of the piece's state and reach the node only if the rules
 * accept them. A drop, or a tick that cannot step down, ends in the lock: the well is updated
 * first, the nodes follow it, the next piece comes in, listeners are told and the timer starts
 * again.
 */
#include "game/g_tetris/g_tetris_board.h"

#include "engine/core/log.h"
#include "global/services/palettes/palette.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Direction;
using R = TetrisRules;

namespace {

// Directions other than left and right give 0.
int dir_of(Direction d) {
  if (d == Direction::LEFT) return -1;
  if (d == Direction::RIGHT) return 1;
  return 0;
}

// Rows count upwards while y grows downwards, so row 3, column 2 lies at x = 2 cells, y = -3
// cells.
engine::Vector2 centre_of(int row, int col) {
  return {float(col * R::CELL_SIZE), float(-row * R::CELL_SIZE)};
}

}  // namespace

TetrisBoard::TetrisBoard() : Node2D("TetrisBoard") {
  const Palette defaults;
  gradient = engine::make_ref<engine::Gradient>(
      std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f},
      std::vector<engine::Color>{defaults.color_1, defaults.color_2, defaults.color_3,
                                 defaults.color_4});
  _cell_color = Palette::modulate_against(defaults.background_color, TetrisCell::MODULATE_FACTOR);
  _cells = add_new_child<engine::Node2D>("Cells");
  _tiles = add_new_child<engine::Node2D>("Tiles");
}

TetrisBoard::~TetrisBoard() = default;

void TetrisBoard::set_fall_timer(engine::Timer* timer) {
  _fall_timer = timer;
  if (timer) timer->timeout.connect(this, [this] { _on_fall_tick(); });
}

TetrisTile* TetrisBoard::tile_at(int row, int col) const {
  // Outside the well gives null just as an empty cell does, so callers cannot tell the two apart.
  if (row < 0 || row >= ROW_COUNT || col < 0 || col >= COL_COUNT) return nullptr;
  return _grid[size_t(row)][size_t(col)];
}

engine::Color TetrisBoard::type_color(int type) const {
  // Spreads types 0 to 6 over the whole gradient: type 3 samples at 0.5, midway between the second
  // and third colours.
  return gradient ? gradient->sample(float(type) / 6.0f) : engine::colors::kWhite;
}

// Removing a child hands back its ownership, which is dropped here, so the piece pointer and the
// grid must be nulled as well. Tiles still shrinking from a pop are children of the tile layer and
// go too.
void TetrisBoard::_clear_nodes() {
  for (engine::Node* layer :
       {static_cast<engine::Node*>(_cells), static_cast<engine::Node*>(_tiles)})
    while (layer->get_child_count() > 0) layer->remove_child(layer->get_child(0));
  if (_current) {
    remove_child(_current);
    _current = nullptr;
  }
  for (auto& row : _grid) row.fill(nullptr);
}

void TetrisBoard::reset(const engine::Ref<TetrisSnapshot>& snapshot) {
  _clear_nodes();
  _well.clear();
  _queue.clear();
  undoable_updated.emit(false);
  for (int r = 0; r < ROW_COUNT; ++r)
    for (int c = 0; c < COL_COUNT; ++c)
      _cells->add_new_child<TetrisCell>("Cell" + std::to_string(r * COL_COUNT + c))
          ->set_position(centre_of(r, c));
  for (int i = 0; i < _cells->get_child_count(); ++i)
    static_cast<TetrisCell*>(_cells->get_child(i))->set_self_modulate(_cell_color);
  if (snapshot) {
    _well.score = std::max<int64_t>(0, snapshot->score);
    for (int r = 0; r < ROW_COUNT; ++r)
      for (int c = 0; c < COL_COUNT; ++c) {
        const int type = snapshot->board[size_t(r)][size_t(c)];
        // A type out of range in the snapshot is read as an empty cell, so it never reaches the
        // well or the gradient.
        if (type < 0 || type >= R::TYPE_COUNT) continue;
        _well.grid[size_t(r)][size_t(c)] = int8_t(type);
        TetrisTile* t = _tiles->add_new_child<TetrisTile>();
        t->type = type;
        t->set_position(centre_of(r, c));
        t->set_color(type_color(type));
        _grid[size_t(r)][size_t(c)] = t;
      }
  }
  engine::Random& random = _random ? *_random : _own_random;
  // Filled before the first piece is taken, since an empty queue yields none. Each piece taken is
  // replaced by a new draw, so the queue stays at its capacity.
  for (int i = 0; i < queue_capacity; ++i) _queue.push_back(_randomiser.draw(random));
  _next_piece();
  _start_timer();
}

void TetrisBoard::_next_piece() {
  if (_queue.empty()) return;
  const int type = _queue.front();
  _queue.pop_front();
  engine::Random& random = _random ? *_random : _own_random;
  _queue.push_back(_randomiser.draw(random));
  _current = add_new_child<TetrisPiece>(type, "CurrentPiece");
  for (TetrisTile* t : _current->tiles) t->set_color(type_color(type));
  // Emitted once the new piece is in place, because listeners read it, for instance to move the
  // ghost.
  queue_updated.emit();
}

void TetrisBoard::_start_timer() {
  if (_fall_timer) _fall_timer->start();
}

void TetrisBoard::_feedback(const char* sound, int strength) {
  if (sound)
    if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
  if (strength >= 0)
    if (VibrationManager* v = VibrationManager::instance()) v->vibrate(strength);
}

bool TetrisBoard::can_place_tiles(const R::Cells& cells) const {
  return R::can_place(_well.grid, cells);
}

void TetrisBoard::move_piece(Direction direction) {
  if (!_current) return;
  _feedback("click", VibrationStrength::LIGHT);
  R::Piece p = _current->state();
  // The rules change only the copy; if they refuse, the piece on screen stays as it was.
  if (R::move(_well.grid, p, dir_of(direction))) _current->set_state(p);
}

void TetrisBoard::rotate_piece(Direction direction) {
  if (!_current) return;
  _feedback("click", VibrationStrength::LIGHT);
  R::Piece p = _current->state();
  if (R::rotate(_well.grid, p, dir_of(direction))) _current->set_state(p);
}

bool TetrisBoard::advance_piece() {
  if (!_current) return false;
  R::Piece p = _current->state();
  if (!R::advance(_well.grid, p)) return false;
  _current->set_state(p);
  // Read before the timer is restarted. With a wait of 1 s and a threshold of 0.9, a step with 0.5
  // s left vibrates, while one with 0.95 s left, just after another step, does not.
  const bool vibrate =
      _fall_timer && _fall_timer->wait_time > 0 &&
      _fall_timer->get_time_left() / _fall_timer->wait_time < advance_vibration_threshold;
  _feedback("pop", vibrate ? VibrationStrength::LIGHT : -1);
  _start_timer();
  return true;
}

void TetrisBoard::_on_fall_tick() {
  if (!_current) return;
  // A whole wait left, so the tick's own step never vibrates.
  _start_timer();
  if (!advance_piece()) _lock();
}

int TetrisBoard::get_drop_distance() const {
  return _current ? R::drop_distance(_well.grid, _current->state()) : 0;
}

void TetrisBoard::drop_piece() {
  if (!_current) return;
  _feedback("pop", VibrationStrength::LIGHT);
  R::Piece p = _current->state();
  // A drop of 5 rows adds 5 cells to y, as y grows downwards. The distance is measured on the
  // current piece before its state is replaced.
  p.y += get_drop_distance() * R::CELL_SIZE;
  _current->set_state(p);
  _lock();
}

void TetrisBoard::set_piece_position(double x) {
  if (!_current) return;
  R::Piece p = _current->state();
  if (!R::set_column(_well.grid, p, x)) return;
  _current->set_state(p);
  _feedback("click", VibrationStrength::LIGHT);
}

void TetrisBoard::_lock() {
  TetrisPiece* piece = _current;
  // The cells are taken while the tiles still belong to the piece; they are needed below to place
  // each tile in the well.
  const R::Cells cells = piece->tile_positions();
  const TetrisWell::Lock lock = _well.lock(piece->state());
  // On a loss the piece keeps its tiles and remains current, with no next piece, snapshot or timer
  // start, so a revive can carry on with it.
  if (lock.lost) {
    lost.emit();
    return;
  }
  // The tiles join the board where they are, upright (they are square).
  for (int i = 0; i < R::TILE_COUNT; ++i) {
    TetrisTile* tile = piece->tiles[size_t(i)];
    // The tile's ownership passes from the piece to the tile layer, so removing the piece
    // afterwards does not take the tile along. Its position was relative to the piece and must be
    // set again.
    auto owned = piece->remove_child(tile);
    owned->set_name("Tile");
    auto* t = static_cast<TetrisTile*>(_tiles->add_child(std::move(owned)));
    t->set_rotation(0);
    t->set_position(centre_of(cells[size_t(i)].row, cells[size_t(i)].col));
    _grid[size_t(cells[size_t(i)].row)][size_t(cells[size_t(i)].col)] = t;
  }
  remove_child(piece);
  _current = nullptr;
  if (lock.cleared > 0) {
    // A second grid is filled so that no moved tile overwrites one not yet visited. A negative
    // target marks a cleared row: if row 0 clears, row 1 has target 0 and its tiles move down one
    // cell. Popped tiles are left out, as they free themselves later.
    std::array<std::array<TetrisTile*, COL_COUNT>, ROW_COUNT> moved{};
    for (int r = 0; r < ROW_COUNT; ++r) {
      const int to = lock.row_to[size_t(r)];
      for (int c = 0; c < COL_COUNT; ++c) {
        TetrisTile* t = _grid[size_t(r)][size_t(c)];
        if (!t) continue;
        if (to < 0) {
          t->pop();
          continue;
        }
        if (to != r) t->set_position(centre_of(to, c));
        moved[size_t(to)][size_t(c)] = t;
      }
    }
    _grid = moved;
    _feedback("shatter", VibrationStrength::MEDIUM);
    // Sent before the timer restarts below, so a listener can still change the wait for the next
    // fall.
    scored.emit(_well.score);
  }
  _next_piece();
  undoable_updated.emit(_well.has_last());
  // Holds the score, the locked cells and the mode, but neither the falling piece nor the queue.
  snapshot_created.emit(snapshot());
  _start_timer();
}

void TetrisBoard::_pop_cells(const TetrisWell::Mask& mask) {
  for (int r = 0; r < ROW_COUNT; ++r)
    for (int c = 0; c < COL_COUNT; ++c)
      if (mask[size_t(r)][size_t(c)] && _grid[size_t(r)][size_t(c)]) {
        _grid[size_t(r)][size_t(c)]->pop();
        // The grid lets go at once, while the node lives on until its animation ends; another tile
        // may take the cell meanwhile.
        _grid[size_t(r)][size_t(c)] = nullptr;
      }
}

void TetrisBoard::undo() {
  if (!_well.has_last()) return;
  // The well gives up its last lock and returns the cells to empty. The falling piece and the
  // queue stay as they are, and the new snapshot replaces the state reported at that lock.
  _pop_cells(_well.undo());
  undoable_updated.emit(false);
  snapshot_created.emit(snapshot());
}

void TetrisBoard::revive() {
  const TetrisWell::Mask removed = _well.revive();
  for (int r = 0; r < ROW_COUNT; ++r)
    for (int c = 0; c < COL_COUNT; ++c)
      if (removed[size_t(r)][size_t(c)] && _grid[size_t(r)][size_t(c)]) {
        // Freed at once, without the pop animation used by an undo.
        _tiles->remove_child(_grid[size_t(r)][size_t(c)]);
        _grid[size_t(r)][size_t(c)] = nullptr;
      }
  undoable_updated.emit(false);
  _start_timer();
}

engine::Ref<TetrisSnapshot> TetrisBoard::snapshot() const {
  return engine::make_ref<TetrisSnapshot>(_well.score, _well.grid, mode ? mode->value : 0);
}

void TetrisBoard::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  // The gradient can be replaced from outside, so one with fewer than four points keeps its
  // colours. It is updated before the tiles below, which sample it.
  if (gradient && gradient->get_point_count() >= 4) {
    gradient->set_color(0, palette->color_1);
    gradient->set_color(1, palette->color_2);
    gradient->set_color(2, palette->color_3);
    gradient->set_color(3, palette->color_4);
  }
  _cell_color = Palette::modulate_against(palette->background_color, TetrisCell::MODULATE_FACTOR);
  for (int i = 0; i < _cells->get_child_count(); ++i)
    static_cast<TetrisCell*>(_cells->get_child(i))->set_self_modulate(_cell_color);
  for (const auto& row : _grid)
    for (TetrisTile* t : row)
      if (t) t->set_color(type_color(t->type));
  if (_current)
    for (TetrisTile* t : _current->tiles) t->set_color(type_color(t->type));
}

}  // namespace app

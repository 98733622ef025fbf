/*
 * Keeps two views of one game in step: the grid, which changes at once on a press, and the tile
 * nodes, which follow by tween. A press slides the grid, moves the tile pointers to their new
 * cells and starts a run; the step count and `solved` wait until that run's tween has ended. A new
 * board is made in a fixed order: clear, take the grid, lay out, then add tiles, because tile
 * positions and picture pieces are computed from the grid and the layout.
 */
#include "game/g_klotski/klotski_board.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "game/g_klotski/klotski_tile.h"
#include "global/services/random_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Ref;
using engine::Task;
using engine::Vector2;

KlotskiBoard::KlotskiBoard() : Node2D("KlotskiBoard"), _own_random(RandomManager::system_seed()) {
  set_process_mode(engine::ProcessMode::kPausable);
}

// The tasks hold a bare pointer to the board and the tween callbacks hold bare pointers to tiles,
// so both must end before the board goes.
KlotskiBoard::~KlotskiBoard() {
  _scope.cancel();
  for (auto& t : _tweens) t->kill();
}

void KlotskiBoard::_set_steps(int steps) {
  _steps = steps;
  steps_updated.emit(steps);
}

void KlotskiBoard::_clear(int grid_size) {
  // Nothing of the board before reaches the new one: its runs and its pending `solved` end.
  _scope.cancel();
  // The callbacks of these tweens write to tiles through raw pointers, so they are killed before
  // the tiles below are freed.
  for (auto& t : _tweens) t->kill();
  _tweens.clear();
  // Cancelled runs never get to their own decrement, so the count is put back here.
  _running = 0;
  for (KlotskiTile* t : _tiles) {
    if (!t) continue;
    // Inside the tree the tile is only queued for deletion, so it is hidden now to keep it from
    // showing among the new tiles. Outside a tree it is taken out and destroyed on the spot.
    if (is_inside_tree()) {
      t->hide();
      t->queue_free();
    } else {
      remove_child(t).reset();
    }
  }
  _tiles.assign(size_t(grid_size * grid_size), nullptr);
  _set_steps(0);
}

void KlotskiBoard::_layout() {
  // The clamp only guards the two lookup tables; the tile size itself divides by the grid's real
  // size.
  const int n = std::clamp(_grid.size, KlotskiRules::MIN_SIZE, KlotskiRules::MAX_SIZE);
  _board_size = viewport_width * width_ratio;
  _separation = SEPARATIONS[n - KlotskiRules::MIN_SIZE];
  // N tiles and N - 1 separations fill the width exactly. With the default 720 * 0.8 = 576 and
  // size 4, the separation is 7 and a tile is 583 / 4 - 7 = 138.75; 4 * 138.75 + 3 * 7 gives 576
  // again.
  _tile_size = (_board_size + float(_separation)) / float(_grid.size) - float(_separation);
}

Vector2 KlotskiBoard::cell_position(int cell) const {
  const float pitch = _tile_size + float(_separation);
  // Cells are centred on the board's own origin. At size 4 with a pitch of 145.75 the first centre
  // is at -218.625, so cell 5 (row 1, column 1) stands at -72.875 on both axes.
  const float origin = -float(_grid.size - 1) * pitch / 2;
  return {origin + float(_grid.col_of(cell)) * pitch, origin + float(_grid.row_of(cell)) * pitch};
}

engine::Rect2 KlotskiBoard::_piece(const engine::Texture& texture, int index) const {
  // The picture covers the whole board; a piece leaves out the separation strips.
  const float w = float(texture.get_width()), h = float(texture.get_height());
  // The index is the tile's home cell, not where it stands, so the pieces join into the picture
  // once solved. On a 576 pixel square texture at size 4, index 5 starts at 145.75 on both axes
  // and is 138.75 wide.
  const float ratio = (_tile_size + float(_separation)) / _board_size;
  const float r = float(index / _grid.size), c = float(index % _grid.size);
  return {c * ratio * w, r * ratio * h, _tile_size / _board_size * w, _tile_size / _board_size * h};
}

KlotskiTile* KlotskiBoard::_add_tile(int index, int cell, const Ref<engine::Texture>& texture) {
  auto tile = std::make_unique<KlotskiTile>();
  tile->set_name("Tile" + std::to_string(index + 1));
  if (texture)
    tile->set_texture(texture, index, _piece(*texture, index));
  else
    tile->set_value(index + 1);
  const int n = std::clamp(_grid.size, KlotskiRules::MIN_SIZE, KlotskiRules::MAX_SIZE);
  tile->set_size(_tile_size, FONT_SIZES[n - KlotskiRules::MIN_SIZE]);
  tile->row = _grid.row_of(cell);
  tile->col = _grid.col_of(cell);
  tile->set_position(cell_position(cell));
  // Row and column are read at the time of the press, not captured as a cell, because press()
  // rewrites them whenever the tile moves.
  tile->pressed.connect(this, [this](KlotskiTile* t) { press(_grid.cell(t->row, t->col)); });
  KlotskiTile* raw = add_child(std::move(tile));
  _tiles[size_t(cell)] = raw;
  return raw;
}

void KlotskiBoard::reset(int grid_size, const Ref<engine::Texture>& texture) {
  grid_size = std::clamp(grid_size, KlotskiRules::MIN_SIZE, KlotskiRules::MAX_SIZE);
  _clear(grid_size);
  _grid = KlotskiRules::shuffled_grid(grid_size, *_random);
  _layout();
  for (int cell = 0; cell < grid_size * grid_size; ++cell) {
    const int index = _grid.cells[size_t(cell)];
    if (index != KlotskiRules::GAP) _add_tile(index, cell, texture);
  }
}

void KlotskiBoard::load(const KlotskiRules::Grid& grid, int steps,
                        const Ref<engine::Texture>& texture) {
  _clear(grid.size);
  _grid = grid;
  _layout();
  for (int cell = 0; cell < grid.size * grid.size; ++cell) {
    const int index = _grid.cells[size_t(cell)];
    if (index != KlotskiRules::GAP) _add_tile(index, cell, texture);
  }
  // _clear has already announced 0 steps, so listeners get a second update with the saved count.
  _set_steps(steps);
  // press() ignores a solved grid, so no run would ever announce this one.
  if (_grid.solved()) _solved_later(_scope, this).detach();
}

KlotskiTile* KlotskiBoard::tile_at(int cell) const {
  if (cell < 0 || cell >= int(_tiles.size())) return nullptr;
  return _tiles[size_t(cell)];
}

void KlotskiBoard::press(int cell) {
  // The grid counts as solved from the winning press on, so further presses are ignored even while
  // the last tiles still move.
  if (_grid.solved()) return;
  const auto moves = KlotskiRules::slide(_grid, cell);
  if (moves.empty()) return;
  // All moves of one slide lie in a single row or column, so the first one tells the axis for all.
  const bool horizontal = _grid.row_of(moves.front().from) == _grid.row_of(moves.front().to);
  const uint64_t run = ++_next_run;
  Ref<engine::Tween> tw = create_tween();
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kOut);
  TweenManager* tm = TweenManager::instance();
  const double duration = tm ? tm->duration_of(tween_time) : tween_time;
  for (const auto& m : moves) {
    // The moves start next to the gap, so each target slot is already vacated when it is written.
    // With the gap on cell 3 and a press on cell 0 they are 2 to 3, 1 to 2 and 0 to 1.
    KlotskiTile* tile = _tiles[size_t(m.from)];
    _tiles[size_t(m.to)] = tile;
    _tiles[size_t(m.from)] = nullptr;
    if (!tile) continue;
    tile->row = _grid.row_of(m.to);
    tile->col = _grid.col_of(m.to);
    tile->mover = run;
    // Moving tiles draw after the resting ones, which then stay in the drawer's kept picture.
    tile->set_z_index(1);
    const Vector2 target = cell_position(m.to);
    // The step starts from where the tile stands when its turn comes, and lets go of the tile
    // once a later run has taken it.
    auto from = std::make_shared<std::optional<Vector2>>();
    tw->tween_method(
        [tile, run, target, horizontal, from](float t) {
          if (tile->mover != run) return;
          if (!*from) *from = tile->get_position();
          Vector2 p = tile->get_position();
          if (horizontal)
            p.x = (*from)->x + (target.x - (*from)->x) * t;
          else
            p.y = (*from)->y + (target.y - (*from)->y) * t;
          tile->set_position(p);
        },
        0.0f, 1.0f, duration);
  }
  _tweens.push_back(tw);
  ++_running;
  _run(_scope, this, tw, run).detach();
}

Task<> KlotskiBoard::_run(engine::TaskScope&, KlotskiBoard* board, Ref<engine::Tween> tween,
                          uint64_t run) {
  co_await tween;
  // Only tiles this run still owns go back to the resting layer; one taken by a later run stays
  // raised until that run ends.
  for (KlotskiTile* t : board->_tiles)
    if (t && t->get_z_index() != 0 && t->mover == run) t->set_z_index(0);
  auto& tweens = board->_tweens;
  tweens.erase(std::remove(tweens.begin(), tweens.end(), tween), tweens.end());
  --board->_running;
  // One press is one step however many tiles it moved. The count goes up before `solved` is
  // emitted, so a listener that reads steps() then finds this press included.
  board->_set_steps(board->_steps + 1);
  if (board->_grid.solved()) board->solved.emit();
}

Task<> KlotskiBoard::_solved_later(engine::TaskScope&, KlotskiBoard* board) {
  engine::SceneTree* tree = board->get_tree();
  if (!tree) co_return;
  auto timer = tree->create_timer(1.0, false);
  co_await timer;
  board->solved.emit();
}

}  // namespace app

/*
 * Builds the cells of a game and turns taps and flag drags into field moves, then into animation
 * and signals. A press is decided by the field at once, while the covers follow in coroutines, so
 * field and screen differ until a flow ends. Two marks guard that gap: _locked refuses input while
 * a flow runs, and _finished stops further reports and unlocking once the game is over. Each flow
 * therefore looks at _finished again after its waits, since the game may have ended in the
 * meantime.
 */
#include "game/g_minesweeper/ms_board.h"

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "game/g_minesweeper/ms_button.h"
#include "game/g_minesweeper/ms_tile.h"
#include "global/services/random_manager.h"
#include "global/services/sfx/sfx_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Task;
using engine::TaskScope;
using Press = MsField::Press;

namespace {

void play(const char* sound) {
  if (SfxManager* sfx = SfxManager::instance()) sfx->play(sound);
}

engine::Control* layer(engine::Control* parent, const char* name) {
  auto* c = parent->add_new_child<engine::Control>(name);
  c->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  c->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return c;
}

}  // namespace

MsBoard::MsBoard() : Control("MsBoard"), _own_random(RandomManager::system_seed()) {
  set_process_mode(engine::ProcessMode::kPausable);
  set_mouse_filter(kMouseFilterIgnore);
  _tile_layer = layer(this, "Tiles");
  _cover_layer = layer(this, "Covers");
  set_custom_minimum_size({WIDTH, 0});
  set_size({WIDTH, 0});
}

MsBoard::~MsBoard() {
  _scope.cancel();
  cancel_tasks();
}

MsButton* MsBoard::get_cover(int row, int col) const {
  // The cover list is empty in the colour test, where cells exist but covers do not.
  if (!_field.contains(row, col) || _covers.empty()) return nullptr;
  return _covers[size_t(MsField::cell(row, col))];
}

MsTile* MsBoard::get_tile(int row, int col) const {
  if (!_field.contains(row, col) || _tiles.empty()) return nullptr;
  return _tiles[size_t(MsField::cell(row, col))];
}

float MsBoard::board_height() const {
  return row_count() > 0 ? float(row_count()) * PITCH - SPACING : 0;
}

void MsBoard::_clear_cells() {
  // The layers go whole and new ones take their names, so the new cells' paths are free at once.
  for (engine::Control* l : {_tile_layer, _cover_layer}) {
    if (is_inside_tree()) {
      l->set_name(std::string(l->get_name()) + "Leaving");
      l->hide();
      l->queue_free();
    } else {
      remove_child(l).reset();
    }
  }
  _tile_layer = layer(this, "Tiles");
  _cover_layer = layer(this, "Covers");
  // Both lists hold plain pointers into the layers just dropped, so they must be emptied before
  // anything walks them again.
  _covers.clear();
  _tiles.clear();
}

// Returns at once outside the tree or when the tween service shortens the wait to zero, so a flow
// paced by it then runs straight through.
Task<> MsBoard::_wait(double seconds) {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  TweenManager* tm = TweenManager::instance();
  const double s = tm ? tm->duration_of(seconds) : seconds;
  if (s <= 0) co_return;
  co_await tree->create_timer(s, false);
}

Task<> MsBoard::initialize_async(int rows, int mines) {
  // Whatever the last game still runs ends here, before its cells go.
  _scope.cancel();
  _clear_cells();
  _finished = false;
  _locked = true;
  // The field comes before the size, because board_height() reads its row count: 13 rows give 13 *
  // 52 - 4 = 672.
  _field.reset(rows, mines);
  const int n = _field.cell_count();
  set_custom_minimum_size({WIDTH, board_height()});
  set_size({WIDTH, board_height()});
  _tiles.reserve(size_t(n));
  if (test_color) {
    for (int c = 0; c < n; ++c) {
      auto* tile = _tile_layer->add_child(
          std::make_unique<MsTile>(MsField::row_of(c), MsField::col_of(c), gradient));
      tile->set_position({MsField::col_of(c) * PITCH, MsField::row_of(c) * PITCH});
      tile->set_value(int(_random->below(10)));
      _tiles.push_back(tile);
    }
    _set_locked(false);
    co_return;
  }
  // Mines and numbers must stand before the tiles are made, since each tile is given its value
  // below. A later change of the field reaches them only through _sync_tiles().
  _field.place_mines(*_random);
  _covers.reserve(size_t(n));
  for (int c = 0; c < n; ++c) {
    auto* tile = _tile_layer->add_child(
        std::make_unique<MsTile>(MsField::row_of(c), MsField::col_of(c), gradient));
    tile->set_position({MsField::col_of(c) * PITCH, MsField::row_of(c) * PITCH});
    tile->set_value(_field.value(c));
    tile->pressed.connect(this, [this, c] { _on_tile_pressed(c); });
    _tiles.push_back(tile);
    auto* cover =
        _cover_layer->add_child(std::make_unique<MsButton>(MsField::row_of(c), MsField::col_of(c)));
    cover->set_position({MsField::col_of(c) * PITCH, MsField::row_of(c) * PITCH});
    // Starts flat, for _build_flow to grow.
    cover->set_ratio(0);
    cover->set_disabled(true);
    cover->cover_pressed.connect(this, [this](MsButton* b) { _on_cover_pressed(b); });
    cover->flagged.connect(this, [this](MsButton* b, bool f) { _on_cover_flagged(b, f); });
    _covers.push_back(cover);
  }
  // _locked is already true, but this call also disables the tiles just made.
  _set_locked(true);
  co_await _build_flow(_scope, this);
}

Task<> MsBoard::_build_flow(TaskScope&, MsBoard* self) {
  for (int r = 0; r < self->row_count(); ++r) {
    // A row is started without waiting for its covers, 0.04 s after the one above. The pause after
    // the loop lets the last row finish its 0.2 s, so 13 rows take about 13 * 0.04 + 0.2 = 0.72 s.
    for (int k = 0; k < COL_COUNT; ++k) self->get_cover(r, k)->grow_async().detach();
    co_await self->_wait(self->propagate_timestep);
  }
  co_await self->_wait(0.2);
  // Animations off (or no tween service): every cover stands now all the same.
  for (MsButton* c : self->_covers) c->set_ratio(1);
  self->_set_locked(false);
}

void MsBoard::_set_locked(bool locked) {
  _locked = locked;
  for (MsButton* c : _covers) c->set_disabled(locked);
  for (MsTile* t : _tiles) t->set_disabled(locked);
}

void MsBoard::_unlock_if_playing() {
  if (!_finished) _set_locked(false);
}

bool MsBoard::_check_won() {
  if (_finished || !_field.is_won()) return false;
  // Set before the signal, so a listener that calls back finds the game over and the win is
  // reported only once.
  _finished = true;
  _set_locked(true);
  won.emit();
  return true;
}

void MsBoard::_sync_tiles() {
  for (int c = 0; c < int(_tiles.size()); ++c) _tiles[size_t(c)]->set_value(_field.value(c));
}

void MsBoard::end_game() {
  _finished = true;
  _set_locked(true);
}

void MsBoard::_on_cover_pressed(MsButton* cover) {
  if (_locked || _finished || !cover) return;
  _press_flow(_scope, this, MsField::cell(cover->row, cover->col), false).detach();
}

// The field settles the whole outcome in press(); the rest only shows it. A chained press is one
// cell of a chord: it leaves the unlocking to _chord_flow, so no tap gets in between two cells,
// but it still reports a win at once.
Task<> MsBoard::_press_flow(TaskScope& scope, MsBoard* self, int cell, bool chained) {
  self->_set_locked(true);
  play("pop");
  // Read before press(), which sets the mark. The first press may move mines, so the tiles need
  // their new numbers before a cover shrinks off them.
  const bool first = !self->_field.first_press_done();
  const Press press = self->_field.press(cell);
  if (first) self->_sync_tiles();
  MsButton* cover = self->_covers[size_t(cell)];
  switch (press) {
    case Press::IGNORED:
      // A chord gets here when the opening of an earlier cell has already uncovered this one.
      if (!chained) self->_unlock_if_playing();
      co_return;
    case Press::NUMBER:
      co_await cover->shrink_async();
      if (!self->_finished && !self->_check_won() && !chained) self->_unlock_if_playing();
      co_return;
    case Press::MINE:
      co_await cover->shrink_async();
      // The time may have run out during the shrink. end_game() has then set _finished, and the
      // loss must not be reported again.
      if (self->_finished) co_return;
      self->_finished = true;
      self->lost.emit();
      co_return;
    case Press::OPENING:
      break;
  }
  // The walk's result is known: taken flags come off at once, so the count shows it now.
  const std::vector<int>& walk = self->_field.walk();
  // Both lists belong to the field and are rewritten by its next opening. The input lock keeps one
  // from starting while this flow still reads them.
  const std::vector<int>& ends = self->_field.layer_ends();
  if (self->_field.cleared_flag_count() > 0) {
    for (int c : walk) {
      MsButton* b = self->_covers[size_t(c)];
      if (b->has_flag()) b->set_has_flag(false);
    }
  }
  const bool report_flags = self->_field.cleared_flag_count() > 0;
  if (report_flags && !self->_finished) self->flagged.emit();
  size_t begin = 0;
  for (size_t layer = 0; layer < ends.size(); ++layer) {
    // The ends are positions, not sizes: with {1, 9} the first pass shrinks walk[0] and the second
    // walk[1] to walk[8].
    for (size_t i = begin; i < size_t(ends[layer]); ++i)
      self->_covers[size_t(walk[i])]->shrink_async().detach();
    begin = size_t(ends[layer]);
    // With an interval of 2 the sound comes on the second, fourth and sixth layer. The floor of 1
    // keeps the remainder below from dividing by zero.
    const int interval = std::max(self->propagate_pop_interval, 1);
    if ((layer + 1) % size_t(interval) == 0) play("pop");
    co_await self->_wait(self->propagate_timestep);
  }
  co_await self->_wait(0.2);
  (void)scope;
  if (self->_finished) co_return;
  if (!self->_check_won() && !chained) self->_unlock_if_playing();
}

void MsBoard::_on_tile_pressed(int cell) {
  if (_locked || _finished) return;
  MsButton* own = _covers.empty() ? nullptr : _covers[size_t(cell)];
  // A tile answers only once its own cover is fully flat, not while it is still shrinking or
  // growing.
  if (own && own->get_ratio() != 0) return;
  const MsField::Chord chord = _field.chord(cell);
  if (chord.kind == MsField::Chord::NONE) return;
  if (chord.kind == MsField::Chord::LOSE) {
    _set_locked(true);
    // chord() has already opened this mine in the field, so only its cover has to follow and no
    // press is made. The other neighbours stay covered.
    _covers[size_t(chord.cells.cells[0])]->shrink_async().detach();
    _finished = true;
    lost.emit();
    return;
  }
  _chord_flow(_scope, this, chord.cells).detach();
}

// The cells are taken by value because the coroutine outlives the caller's chord. They are pressed
// one after another, each animation awaited, and the loop stops as soon as the game ends.
Task<> MsBoard::_chord_flow(TaskScope& scope, MsBoard* self, MsField::Neighbours cells) {
  for (int i = 0; i < cells.count && !self->_finished; ++i)
    co_await _press_flow(scope, self, cells.cells[size_t(i)], true);
  if (!self->_finished && !self->_check_won()) self->_unlock_if_playing();
}

void MsBoard::_on_cover_flagged(MsButton* cover, bool flag) {
  const int cell = MsField::cell(cover->row, cover->col);
  // The cover has changed its own flag before signalling, so a refusal must put it back. The lock
  // is tested first, which leaves the field untouched while input is closed.
  if (_locked || _finished || !_field.set_flag(cell, flag)) {
    // Refused (no flag left): the cover shows what the field holds, silently.
    cover->set_has_flag(_field.has_flag(cell));
    return;
  }
  play(flag ? "slide_up" : "slide_down");
  if (VibrationManager* v = VibrationManager::instance()) v->vibrate(VibrationStrength::LIGHT);
  flagged.emit();
  _check_won();
}

Task<> MsBoard::revive_async() {
  co_await _revive_flow(_scope, this);
}

Task<> MsBoard::_revive_flow(TaskScope&, MsBoard* self) {
  const int lost_cell = self->_field.lost_cell();
  if (lost_cell >= 0) {
    // The cover stands again before the field forgets the loss; until then the field ignores
    // presses. Without a mine hit lost_cell() is negative and only the unlocking below applies.
    co_await self->_covers[size_t(lost_cell)]->grow_async();
    self->_field.revive();
  }
  // A field already won stays finished and locked.
  if (self->_finished && !self->_field.is_won()) {
    self->_finished = false;
    self->_set_locked(false);
  }
}

void MsBoard::apply_palette(const engine::Ref<Palette>&) {
  // The tiles follow the ramp, whose stops the game has just set.
  for (MsTile* t : _tiles) t->refresh();
}

}  // namespace app

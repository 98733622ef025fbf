/*
 * Keeps a logical position (_indices) and the tile nodes that show it, and lets the numbers change
 * first while the tiles catch up through awaited tweens. reset_async, play_async and undo_async
 * each take a new _generation, and after an await a step goes on only if that number is still
 * current; otherwise a later operation owns the tiles, _leaving and _busy. A finished move stores
 * its position in _snapshot, which the next move pushes onto the undo history.
 */
#include "game/g_2048/g_2048_board.h"

#include "engine/render/canvas.h"
#include "engine/util/tween.h"
#include "game/g_2048/g_2048_tile.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Color;
using engine::Direction;
using engine::Ref;
using engine::Task;
using engine::Vector2;

namespace {

// Returns the tweener, so a caller can chain a transition of its own over the tween's, as
// _spawn_async does.
auto& tween_scale(engine::Tween& tw, G2048Tile* tile, float to, double duration) {
  return tw.tween_property(tile, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                           Vector2(to, to), duration);
}

}  // namespace

G2048Board::G2048Board() : Node2D("G2048Board"), _own_random(RandomManager::system_seed()) {
  // Board content stops while the game is paused, whatever the page around it does.
  set_process_mode(engine::ProcessMode::kPausable);
  // Made here so that snapshot() has an object to return before the first reset.
  _snapshot = G2048Snapshot::make(0, _indices);
  _panel_box = engine::make_ref<engine::StyleBoxFlat>();
  _panel_box->set_bg_color(engine::colors::kWhite);
  _panel_box->set_corner_radius_all(24);
  _slot_box = engine::make_ref<engine::StyleBoxFlat>();
  _slot_box->set_bg_color(Color(0, 0, 0, 0.18f));
  _slot_box->set_corner_radius_all(G2048Tile::CORNER_RADIUS);
  set_self_modulate(Palette::modulate_against(Palette().background_color));
}

G2048Board::~G2048Board() {
  // Animations in flight end here, while the fields they touch still exist.
  cancel_tasks();
}

Vector2 G2048Board::cell_position(int cell) {
  // Cell 6 is row 1, column 2, so x = -234 + 2 * 156 = 78 and y = -234 + 156 = -78.
  return {FIRST_CENTRE + PITCH * float(G2048Rules::col_of(cell)),
          FIRST_CENTRE + PITCH * float(G2048Rules::row_of(cell))};
}

G2048Tile* G2048Board::get_tile(int cell) const {
  // The range is checked before the cast, since a negative cell would become a huge size_t.
  if (cell < 0 || cell >= G2048Rules::CELL_COUNT) return nullptr;
  return _tiles[size_t(cell)];
}

int G2048Board::get_tile_count() const {
  int n = int(_leaving.size());
  for (G2048Tile* t : _tiles) n += t ? 1 : 0;
  return n;
}

bool G2048Board::can_play(Direction direction) const {
  return G2048Rules::can_play(_indices, direction);
}

double G2048Board::_duration() const {
  TweenManager* tm = TweenManager::instance();
  return tm ? tm->duration_of(anim_time) : anim_time;
}

G2048Tile* G2048Board::_add_tile(int cell, int index, float scale) {
  auto tile = std::make_unique<G2048Tile>();
  tile->set_index(index);
  tile->set_position(cell_position(cell));
  tile->set_scale({scale, scale});
  if (_palette) tile->apply_palette(_palette);
  // The node tree owns the tile from here on. _tiles and _leaving hold plain pointers, which must
  // be dropped whenever the tile is freed.
  G2048Tile* raw = add_child(std::move(tile));
  _tiles[size_t(cell)] = raw;
  return raw;
}

void G2048Board::_free_tile(G2048Tile* tile) {
  if (!tile) return;
  if (is_inside_tree()) {
    // Freed at the end of the frame, so nothing that walks the tree now loses its place.
    tile->hide();
    tile->queue_free();
  } else {
    // With no tree to defer the deletion to, the tile is detached and destroyed at once, so the
    // caller's pointer is dead on return.
    remove_child(tile).reset();
  }
}

void G2048Board::_remove_all_tiles() {
  for (G2048Tile*& t : _tiles) {
    _free_tile(t);
    t = nullptr;
  }
  for (G2048Tile* t : _leaving) _free_tile(t);
  _leaving.clear();
}

void G2048Board::_push_history(const Ref<G2048Snapshot>& snapshot) {
  // A capacity of 0 or less drops the snapshot just added as well, which leaves nothing to undo.
  _history.push_back(snapshot);
  while (int(_history.size()) > std::max(snapshot_capacity, 0)) _history.pop_front();
}

Task<bool> G2048Board::_spawn_async(uint64_t generation) {
  const int cell = G2048Rules::choose_spawn_cell(_indices, *_random);
  // A full board counts as finished, not as overtaken, so the caller carries on without a new
  // tile.
  if (cell < 0) co_return true;
  // Entered before the animation, so can_play already sees the new tile while it is still growing.
  _indices[size_t(cell)] = 1;
  G2048Tile* tile = _add_tile(cell, 1, 0.0f);
  Ref<engine::Tween> tw = create_tween();
  tween_scale(*tw, tile, 1.0f, _duration())
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
  co_await tw;
  co_return generation == _generation;
}

Task<> G2048Board::reset_async(Ref<G2048Snapshot> snapshot) {
  // Raised before any tile is freed: a move or undo still waiting on its tween then returns
  // without touching the pointers removed below.
  const uint64_t generation = ++_generation;
  _busy = false;
  _remove_all_tiles();
  if (snapshot) {
    _score = snapshot->score;
    _indices = snapshot->indices;
    for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
      if (_indices[size_t(c)] >= 1) _add_tile(c, _indices[size_t(c)], 1.0f);
    }
  } else {
    _score = 0;
    _indices.fill(0);
    _busy = true;
    // When overtaken, _busy is left alone, because it now belongs to the later operation.
    if (!co_await _spawn_async(generation)) co_return;
    _busy = false;
  }
  _snapshot = G2048Snapshot::make(_score, _indices);
}

Task<> G2048Board::play_async(Direction direction) {
  // NONE needs its own test, since can_play takes it as "any direction" and could answer true.
  if (direction == Direction::NONE || !can_play(direction)) co_return;
  const uint64_t generation = ++_generation;
  _busy = true;
  // Comes after the check above, so a refused move adds no undo step.
  _push_history(_snapshot);
  // A row of indices 1,1,2,0 played left becomes 2,2,0,0 with a gain of 4. Cell 1 merges into cell
  // 0, and the old 2 slides to cell 1 without merging again.
  const G2048Rules::Move move = G2048Rules::slide(_indices, direction);
  _indices = move.after;
  _score += move.gain;

  // Every tile at once: slides, merging tiles fading onto their partners, partners jumping.
  const double duration = _duration();
  Ref<engine::Tween> tw = create_tween();
  tw->set_parallel(true);
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kOut);
  int steps = 0;
  // The new layout is collected apart from _tiles, because a tile may land on a cell this loop has
  // not visited yet; writing in place would lose the tile standing there.
  std::array<G2048Tile*, G2048Rules::CELL_COUNT> next{};
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    G2048Tile* tile = _tiles[size_t(c)];
    if (!tile) continue;
    const int to = move.target[size_t(c)];
    if (to < 0) continue;  // a tile without an index (a damaged snapshot): left where it is
    if (to != c) {
      tw->tween_property(tile, &engine::CanvasItem::get_position, &engine::CanvasItem::set_position,
                         cell_position(to), duration);
      ++steps;
    }
    if (move.merges[size_t(c)]) {
      tw->tween_property(tile, &engine::CanvasItem::get_modulate, &engine::CanvasItem::set_modulate,
                         Color(1, 1, 1, 0), duration);
      ++steps;
      // Out of the cell layout but still a child node, the tile waits here until its fade is over.
      _leaving.push_back(tile);
    } else {
      next[size_t(to)] = tile;
    }
  }
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    G2048Tile* tile = next[size_t(c)];
    // A survivor whose index differs from the new position has taken in a partner. In the row
    // 1,1,2,0 only the tile of cell 0 does, going from 1 to 2.
    if (!tile || tile->get_index() == move.after[size_t(c)]) continue;
    tile->set_index(move.after[size_t(c)]);
    tile->set_scale({merge_zoom_scale, merge_zoom_scale});
    tile->move_to_front();  // drawn over the tile fading into it
    tween_scale(*tw, tile, 1.0f, duration);
    ++steps;
  }
  _tiles = next;
  if (steps > 0) co_await tw;
  // An overtaken move leaves its fading tiles in _leaving, where the later operation finds and
  // frees them.
  if (generation != _generation) co_return;
  for (G2048Tile* t : _leaving) _free_tile(t);
  _leaving.clear();

  if (!co_await _spawn_async(generation)) co_return;
  _busy = false;
  // Taken after the spawn, so undoing the following move brings the spawned tile back too.
  _snapshot = G2048Snapshot::make(_score, _indices);
}

Task<> G2048Board::undo_async() {
  if (_history.empty()) co_return;
  const uint64_t generation = ++_generation;
  _busy = true;
  // The position being left is not kept anywhere, so an undo cannot be redone.
  Ref<G2048Snapshot> snap = _history.back();
  _history.pop_back();
  _snapshot = snap;
  _indices = snap->indices;
  const double duration = _duration();

  Ref<engine::Tween> shrink = create_tween();
  shrink->set_parallel(true);
  shrink->set_trans(engine::Transition::kCubic);
  shrink->set_ease(engine::EaseType::kIn);
  int steps = 0;
  for (G2048Tile* t : _tiles) {
    if (!t) continue;
    tween_scale(*shrink, t, 0.0f, duration);
    ++steps;
  }
  // An undo can interrupt a move, so tiles still fading from a merge shrink along with the rest.
  for (G2048Tile* t : _leaving) {
    tween_scale(*shrink, t, 0.0f, duration);
    ++steps;
  }
  if (steps > 0) co_await shrink;
  if (generation != _generation) co_return;
  // Must come before the new tiles are added: _add_tile overwrites the cell's pointer, and an old
  // tile still there could no longer be freed.
  _remove_all_tiles();

  // Starts only after the shrink has ended, so a whole undo lasts two durations, 0.24 s for a
  // duration of 0.12.
  Ref<engine::Tween> grow = create_tween();
  grow->set_parallel(true);
  grow->set_trans(engine::Transition::kBack);
  grow->set_ease(engine::EaseType::kOut);
  steps = 0;
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    if (_indices[size_t(c)] < 1) continue;
    tween_scale(*grow, _add_tile(c, _indices[size_t(c)], 0.0f), 1.0f, duration);
    ++steps;
  }
  _score = snap->score;
  if (steps > 0) co_await grow;
  if (generation != _generation) co_return;
  _busy = false;
}

void G2048Board::apply_palette(const Ref<Palette>& palette) {
  if (!palette) return;
  // Kept so that _add_tile can colour the tiles made later.
  _palette = palette;
  set_self_modulate(Palette::modulate_against(palette->background_color));
}

void G2048Board::_draw(engine::Canvas& canvas) {
  // SIDE is 4 * 140 + 5 * 16 = 640, so the panel reaches 320 from the centre. The outer slots end
  // at 234 + 70 = 304, which leaves a margin of one gap.
  const float half = SIDE / 2;
  canvas.draw_style_box(*_panel_box, engine::Rect2(-half, -half, SIDE, SIDE));
  const float t = TILE_SIZE / 2;
  for (int c = 0; c < G2048Rules::CELL_COUNT; ++c) {
    const Vector2 p = cell_position(c);
    canvas.draw_style_box(*_slot_box, engine::Rect2(p.x - t, p.y - t, TILE_SIZE, TILE_SIZE));
  }
}

}  // namespace app

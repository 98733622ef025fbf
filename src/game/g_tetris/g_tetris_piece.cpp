/*
 * Draws the tiles and background cells and turns a piece's rule state into a node's position and
 * rotation. The piece's tiles are children at fixed offsets, so moving or turning the piece
 * carries them along. A popped tile animates and then frees itself.
 */
#include "game/g_tetris/g_tetris_piece.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/util/tween.h"
#include "global/services/tween_manager.h"

namespace app {

namespace {

constexpr float kInset = 2;
constexpr int kRadius = 9;

// Built at the first draw and shared by the filled tiles and cells; being white, it takes its
// colour from each node's tint.
const engine::StyleBoxFlat& fill_box() {
  static const engine::Ref<engine::StyleBoxFlat> box = [] {
    auto b = engine::make_ref<engine::StyleBoxFlat>();
    b->set_corner_radius_all(kRadius);
    b->set_bg_color(engine::colors::kWhite);
    return b;
  }();
  return *box;
}

const engine::StyleBoxFlat& outline_box() {
  static const engine::Ref<engine::StyleBoxFlat> box = [] {
    auto b = engine::make_ref<engine::StyleBoxFlat>();
    b->set_corner_radius_all(kRadius);
    b->set_bg_color(engine::Color(1, 1, 1, 0));
    b->set_border_width_all(4);
    b->set_border_color(engine::colors::kWhite);
    return b;
  }();
  return *box;
}

// Centred on the node's origin, so quarter turns leave it in place. The inset of 2 on each side
// leaves a gap of 4 between neighbours.
const engine::Rect2 kRect(-TetrisTile::SIZE / 2 + kInset, -TetrisTile::SIZE / 2 + kInset,
                          TetrisTile::SIZE - 2 * kInset, TetrisTile::SIZE - 2 * kInset);

}  // namespace

TetrisTile::TetrisTile(std::string name) : Node2D(std::move(name)) {}

// Works from the position relative to the parent, so it gives a well cell only once the tile has
// left its piece. Position (2, -3) in tile sizes gives row 3, column 2.
TetrisRules::Cell TetrisTile::grid_position() const {
  const engine::Vector2 p = get_position();
  return {int(std::lround(p.x / SIZE)), int(std::lround(-p.y / SIZE))};
}

// The caller must drop its pointer, as the tile frees itself: immediately without a tween,
// otherwise after the animation.
void TetrisTile::pop() {
  engine::Ref<engine::Tween> tw = create_tween();
  if (!tw) {
    queue_free();
    return;
  }
  const double t = TweenManager::scaled(ANIM_TIME);
  tw->set_parallel(true);
  tw->tween_property(this, &CanvasItem::get_scale, &CanvasItem::set_scale, engine::Vector2(0, 0), t)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  engine::Color clear = get_modulate();
  clear.a = 0;
  tw->tween_property(this, &CanvasItem::get_modulate, &CanvasItem::set_modulate, clear, t)
      .set_trans(engine::Transition::kCubic)
      .set_ease(engine::EaseType::kOut);
  // Makes the callback wait for both parallel tweens, so the tile is not freed while they still
  // change it.
  tw->chain();
  tw->tween_callback([this] { queue_free(); });
}

void TetrisTile::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(outline ? outline_box() : fill_box(), kRect);
}

void TetrisCell::_draw(engine::Canvas& canvas) {
  canvas.draw_style_box(fill_box(), kRect);
}

TetrisPiece::TetrisPiece(int type, std::string name) : Node2D(std::move(name)) {
  _state = TetrisRules::spawn(type);
  const TetrisRules::Shape& shape = TetrisRules::shape(type);
  for (int i = 0; i < TetrisRules::TILE_COUNT; ++i) {
    TetrisTile* t = add_new_child<TetrisTile>("Tile" + std::to_string(i));
    t->type = _state.type;
    t->set_position({float(shape.offsets[size_t(i)][0]), float(shape.offsets[size_t(i)][1])});
    tiles[size_t(i)] = t;
  }
  set_state(_state);
}

void TetrisPiece::set_state(const TetrisRules::Piece& state) {
  _state = state;
  set_position({float(state.x), float(state.y)});
  // Turns are quarter turns: 1 gives 90 degrees, 3 gives 270.
  set_rotation(float(state.turns) * float(std::numbers::pi) / 2);
}

int TetrisPiece::skirt_row() const {
  // Starts far above the rows of the well, so the first tile always replaces it; the lowest row
  // has the smallest number.
  int lowest = 1 << 20;
  for (const TetrisRules::Cell& c : tile_positions()) lowest = std::min(lowest, c.row);
  return lowest;
}

}  // namespace app

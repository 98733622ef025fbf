/*
 * Tracks which pieces stand on a cell and spaces them out. accept_piece and release_piece change
 * the set, and when it really changes they go through _queue_arrange, which merges a burst of
 * changes into a single arrange.
 */
#include "game/g_ludo/ludo_cell.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "game/g_ludo/ludo_piece.h"

namespace app {

LudoCell::LudoCell(int index, const LudoLayout& layout)
    : Control("Cell" + std::to_string(index)), _index(index), _code(layout.code_of(index)) {
  const LudoLayout::Cell& c = layout.at(index);
  kind = c.kind;
  color = c.color;
  interval = c.interval;
  _centre = c.position;
  set_mouse_filter(kMouseFilterIgnore);
  set_position(c.position);
  set_rotation_degrees(c.rotation);
}

void LudoCell::accept_piece(LudoPiece* piece) {
  if (piece && _pieces.add(piece)) _queue_arrange();
}

void LudoCell::release_piece(LudoPiece* piece) {
  if (_pieces.erase(piece)) _queue_arrange();
}

bool LudoCell::has_opponent(int player) const {
  for (LudoPiece* p : _pieces)
    if (p->player != player) return true;
  return false;
}

std::vector<LudoPiece*> LudoCell::get_opponents(int player) const {
  std::vector<LudoPiece*> out;
  for (LudoPiece* p : _pieces)
    if (p->player != player) out.push_back(p);
  return out;
}

void LudoCell::_queue_arrange() {
  engine::SceneTree* tree = get_tree();
  // Outside a tree there is no frame to wait for, so the row is set at once.
  if (!tree) {
    arrange();
    return;
  }
  if (_arrange_queued) return;
  _arrange_queued = true;
  tree->call_deferred(
      [this] {
        _arrange_queued = false;
        arrange();
      },
      this);
}

void LudoCell::arrange() {
  const float a = get_rotation();
  const engine::Vector2 axis{std::cos(a), std::sin(a)};
  const float n = float(_pieces.size());
  float i = 0;
  for (LudoPiece* p : _pieces) {
    if (p->is_hopping()) continue;
    // With three pieces and an interval of 10 the offsets are -10, 0 and 10; with two they are -5
    // and 5.
    p->set_centre(_centre + axis * ((i - (n - 1) / 2) * interval));
    p->move_to_front();
    ++i;
  }
}

}  // namespace app

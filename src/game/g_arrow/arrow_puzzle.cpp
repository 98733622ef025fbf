/*
 * Answers which piece covers a cell and whether a piece may leave, using an occupancy array of
 * list indexes. The constructor fills the array from the active pieces, and afterwards only
 * remove_piece() changes it. The active flags must agree with it, so a piece is retired through
 * remove_piece() and not by clearing its flag.
 */
#include "game/g_arrow/arrow_puzzle.h"

#include <algorithm>

namespace app {

ArrowPuzzle::ArrowPuzzle(int columns, int rows, std::vector<PiecePtr> pieces)
    : _columns(std::max(columns, 0)), _rows(std::max(rows, 0)), _pieces(std::move(pieces)) {
  _occupancy.assign(size_t(_columns) * size_t(_rows), -1);
  for (size_t i = 0; i < _pieces.size(); ++i) {
    if (!_pieces[i] || !_pieces[i]->active) continue;
    // Where two active pieces share a cell, the later index takes it.
    for (Cell c : _pieces[i]->path)
      if (contains(c)) _occupancy[size_t(c.y * _columns + c.x)] = int(i);
  }
}

ArrowPieceData* ArrowPuzzle::get_piece_at(Cell c) const {
  const int i = index_at(c);
  return i < 0 ? nullptr : _pieces[size_t(i)].get();
}

int ArrowPuzzle::index_of(const ArrowPieceData& piece) const {
  // Compares addresses, so an equal piece from a clone is not found.
  for (size_t i = 0; i < _pieces.size(); ++i)
    if (_pieces[i].get() == &piece) return int(i);
  return -1;
}

ArrowPuzzle::Cell ArrowPuzzle::get_blocker(const ArrowPieceData& piece) const {
  if (piece.path.empty()) return NO_CELL;
  const ArrowPieceData* self = &piece;
  for (Cell c = piece.get_head() + piece.direction; contains(c); c += piece.direction) {
    const int i = _occupancy[size_t(c.y * _columns + c.x)];
    // The piece's own cells do not block it, because the body moves along behind the head.
    if (i >= 0 && _pieces[size_t(i)].get() != self) return c;
  }
  return NO_CELL;
}

bool ArrowPuzzle::can_remove(const ArrowPieceData& piece) const {
  // Legality is tested before get_blocker(), whose walk along the ray needs a direction that is
  // not zero to reach the edge.
  return piece.active && !piece.path.empty() && piece.is_direction_legal() &&
         get_blocker(piece) == NO_CELL;
}

void ArrowPuzzle::remove_piece(ArrowPieceData& piece) {
  if (!piece.active) return;
  piece.active = false;
  const int index = index_of(piece);
  // Only cells that still carry this index are freed, so a cell taken by another piece stays
  // covered.
  for (Cell c : piece.path)
    if (contains(c) && _occupancy[size_t(c.y * _columns + c.x)] == index)
      _occupancy[size_t(c.y * _columns + c.x)] = -1;
}

int ArrowPuzzle::active_piece_count() const {
  int n = 0;
  for (const PiecePtr& p : _pieces) n += p && p->active;
  return n;
}

ArrowPuzzle ArrowPuzzle::clone() const {
  std::vector<PiecePtr> copies;
  copies.reserve(_pieces.size());
  for (const PiecePtr& p : _pieces)
    copies.push_back(p ? std::make_shared<ArrowPieceData>(*p) : nullptr);
  return ArrowPuzzle(_columns, _rows, std::move(copies));
}

}  // namespace app

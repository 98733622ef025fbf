#pragma once
// An Arrow puzzle: a grid tiled by pieces in a fixed order (the hint and the solver walk it from
// the start) and a flat occupancy array of the active pieces' cells. A piece may leave when no
// other active piece stands on the straight line from its head to the grid's edge.
#include <memory>
#include <vector>

#include "game/g_arrow/arrow_piece_data.h"

namespace app {

class ArrowPuzzle {
 public:
  using Cell = ArrowPieceData::Cell;
  using PiecePtr = std::shared_ptr<ArrowPieceData>;
  static constexpr Cell NO_CELL{-1, -1};

  // The pieces are shared with the caller; cells outside the grid cover nothing.
  ArrowPuzzle(int columns, int rows, std::vector<PiecePtr> pieces);

  int columns() const { return _columns; }
  int rows() const { return _rows; }
  const std::vector<PiecePtr>& pieces() const { return _pieces; }

  bool contains(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < _columns && c.y < _rows; }
  // The active piece over the cell, or null.
  ArrowPieceData* get_piece_at(Cell c) const;
  // Index in pieces() of the active piece over the cell, or -1.
  int index_at(Cell c) const { return contains(c) ? _occupancy[size_t(c.y * _columns + c.x)] : -1; }
  // The first cell on the ray from the head covered by another active piece, or NO_CELL.
  Cell get_blocker(const ArrowPieceData& piece) const;
  bool can_remove(const ArrowPieceData& piece) const;
  // Makes the piece inactive and frees its cells at once; an inactive piece is left alone.
  void remove_piece(ArrowPieceData& piece);
  void mark_exiting(ArrowPieceData& piece) { remove_piece(piece); }
  int active_piece_count() const;
  bool is_solved() const { return active_piece_count() == 0; }
  int index_of(const ArrowPieceData& piece) const;
  // A fresh copy of every piece, in the same order.
  ArrowPuzzle clone() const;

 private:
  int _columns = 0;
  int _rows = 0;
  std::vector<PiecePtr> _pieces;
  std::vector<int> _occupancy;
};

}  // namespace app

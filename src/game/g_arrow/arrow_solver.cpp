/*
 * Picks the piece for a hint and decides whether a puzzle can be emptied. search() copies the
 * active pieces into a Search, and run() then takes a piece away, calls itself and puts the piece
 * back, so the puzzle is left unchanged. All levels of the recursion share the occupancy, the
 * bitset, the count and the candidate list, so each level must undo its own changes before it
 * returns.
 */
#include "game/g_arrow/arrow_solver.h"

#include <cstdint>
#include <vector>

namespace app {

namespace {

using Cell = ArrowPuzzle::Cell;

// Indices here are those of puzzle.pieces(). A null or inactive entry keeps its slot with default
// values and a clear bit, so the numbering stays aligned.
struct Search {
  int columns = 0;
  int rows = 0;
  struct Piece {
    Cell head;
    Cell direction;
    int length = 0;
    bool removable_shape = false;  // a head and a legal direction
  };
  std::vector<Piece> pieces;
  std::vector<std::vector<int>> cells;  // each piece's cell indices inside the grid
  std::vector<int> occupancy;
  std::vector<uint64_t> active;
  int active_count = 0;
  int nodes = 0;
  std::vector<int> candidates;  // every level's list, one after another

  // Piece 70 is bit 6 of word 1.
  bool is_active(int i) const { return (active[size_t(i) >> 6] >> (i & 63)) & 1; }
  void set_active(int i, bool on) {
    const uint64_t bit = uint64_t(1) << (i & 63);
    if (on)
      active[size_t(i) >> 6] |= bit;
    else
      active[size_t(i) >> 6] &= ~bit;
  }
  bool inside(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < columns && c.y < rows; }

  // Walks from the cell ahead of the head to the edge of the grid. An empty cell (-1) or one of
  // the piece's own cells does not block; another piece does.
  bool can_remove(int i) const {
    const Piece& p = pieces[size_t(i)];
    if (!p.removable_shape) return false;
    for (Cell c = p.head + p.direction; inside(c); c += p.direction) {
      const int at = occupancy[size_t(c.y * columns + c.x)];
      if (at >= 0 && at != i) return false;
    }
    return true;
  }
  void remove(int i) {
    set_active(i, false);
    --active_count;
    // A cell that names another piece keeps its mark.
    for (int c : cells[size_t(i)])
      if (occupancy[size_t(c)] == i) occupancy[size_t(c)] = -1;
  }
  void restore(int i) {
    set_active(i, true);
    ++active_count;
    for (int c : cells[size_t(i)]) occupancy[size_t(c)] = i;
  }

  // True once no piece is left. False means that no order was found within the node bound; if the
  // bound ran out, that does not prove the puzzle unsolvable.
  bool run() {
    if (active_count == 0) return true;
    // The position that breaks the bound is counted too, so nodes can end at 20001, which also
    // stops the loops of the levels above.
    if (++nodes > ArrowSolver::MAX_SEARCH_NODES) return false;
    const size_t begin = candidates.size();
    for (size_t w = 0; w < active.size(); ++w) {
      // Each round clears the lowest set bit of a copy, which visits pieces in list order and
      // never passes zero to the bit count.
      for (uint64_t bits = active[w]; bits; bits &= bits - 1) {
        const int i = int(w * 64) + __builtin_ctzll(bits);
        if (!can_remove(i)) continue;
        // Longest first; equal lengths keep list order (an insertion sort: the lists are short).
        candidates.push_back(i);
        for (size_t k = candidates.size() - 1;
             k > begin && pieces[size_t(candidates[k - 1])].length < pieces[size_t(i)].length; --k)
          std::swap(candidates[k - 1], candidates[k]);
      }
    }
    const size_t end = candidates.size();
    bool found = false;
    // Works by index because deeper levels append to the same vector and may reallocate it. They
    // cut it back to their own start, so begin to end stays intact.
    for (size_t k = begin; k < end && !found && nodes <= ArrowSolver::MAX_SEARCH_NODES; ++k) {
      const int i = candidates[k];
      remove(i);
      found = run();
      restore(i);
    }
    candidates.resize(begin);
    return found;
  }
};

}  // namespace

// Asks the puzzle itself rather than a Search. The returned pointer is borrowed from the puzzle's
// list.
ArrowPieceData* ArrowSolver::find_safe_piece(const ArrowPuzzle& puzzle) {
  for (const ArrowPuzzle::PiecePtr& p : puzzle.pieces())
    if (p && puzzle.can_remove(*p)) return p.get();
  return nullptr;
}

ArrowSolver::Result ArrowSolver::search(const ArrowPuzzle& puzzle) {
  Search s;
  s.columns = puzzle.columns();
  s.rows = puzzle.rows();
  const int n = int(puzzle.pieces().size());
  s.pieces.resize(size_t(n));
  s.cells.resize(size_t(n));
  s.occupancy.assign(size_t(s.columns) * size_t(s.rows), -1);
  // Rounds up to whole words: 65 pieces need 2.
  s.active.assign(size_t(n + 63) / 64, 0);
  for (int i = 0; i < n; ++i) {
    const ArrowPieceData* p = puzzle.pieces()[size_t(i)].get();
    if (!p || !p->active) continue;
    Search::Piece& sp = s.pieces[size_t(i)];
    sp.head = p->get_head();
    sp.direction = p->direction;
    sp.length = int(p->path.size());
    // An active piece without this flag can never be removed, so the search cannot succeed while
    // one is present.
    sp.removable_shape = !p->path.empty() && p->is_direction_legal();
    for (Cell c : p->path) {
      // A cell off the grid would index outside the occupancy array. It still counts towards the
      // piece's length.
      if (!s.inside(c)) continue;
      s.cells[size_t(i)].push_back(c.y * s.columns + c.x);
      s.occupancy[size_t(c.y * s.columns + c.x)] = i;
    }
    s.set_active(i, true);
    ++s.active_count;
  }
  s.candidates.reserve(size_t(n) * 4);
  Result r;
  r.solvable = s.run();
  r.nodes = s.nodes;
  return r;
}

}  // namespace app

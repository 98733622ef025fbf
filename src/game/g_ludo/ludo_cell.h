#pragma once
// A cell marker of the Ludo board, placed by the layout: its kind, its seat colour, its place in
// the board's lookups and the pieces standing on it in the order they joined. Pieces that share a
// cell stand in one row along the cell's own axis, `interval` apart and centred, laid out on the
// frame after one joins or leaves.
#include "engine/ui/control.h"
#include "engine/util/ordered_set.h"
#include "game/g_ludo/ludo_rules.h"

namespace app {

class LudoPiece;

class LudoCell : public engine::Control {
 public:
  static constexpr int IDLE_OFFSET = ludo::IDLE_OFFSET;
  static constexpr int NORMAL_OFFSET = ludo::NORMAL_OFFSET;
  static constexpr int RUNWAY_OFFSET = ludo::RUNWAY_OFFSET;

  LudoCell(int index, const LudoLayout& layout);

  // --- exported ---
  LudoKind kind = LudoKind::NORMAL;
  int color = 1;
  float interval = 10;

  // The cell's index in the layout.
  int index() const { return _index; }
  // The cell's centre in the board's frame.
  engine::Vector2 centre() const { return _centre; }
  const engine::OrderedSet<LudoPiece*>& pieces() const { return _pieces; }
  int piece_count() const { return int(_pieces.size()); }

  void accept_piece(LudoPiece* piece);
  void release_piece(LudoPiece* piece);
  bool has_opponent(int player) const;
  std::vector<LudoPiece*> get_opponents(int player) const;
  int serialize_kind() const { return _code; }
  // Puts the pieces in their row now (the frame after a change does it by itself).
  void arrange();

 private:
  void _queue_arrange();
  int _index;
  int _code;
  engine::Vector2 _centre;
  engine::OrderedSet<LudoPiece*> _pieces;
  bool _arrange_queued = false;
};

}  // namespace app

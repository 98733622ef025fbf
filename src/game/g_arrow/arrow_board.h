#pragma once
// The Arrow puzzle on screen: one ArrowPiece per piece of the current puzzle, in list order
// (later ones above), named Piece<i>. A tap on a piece that may leave frees its cells at once and
// slides it out; a tap on a blocked piece bumps it; both count as a move. The board also shows
// the hint and turns the puzzle into a snapshot and back.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/signal.h"
#include "engine/ui/control.h"
#include "engine/util/random.h"
#include "game/g_arrow/arrow_puzzle.h"
#include "game/g_arrow/arrow_snapshot.h"

namespace app {

class ArrowPiece;

class ArrowBoard : public engine::Control {
 public:
  using Cell = ArrowPuzzle::Cell;
  static constexpr double HINT_TIME = 1.4;
  static constexpr float WIDTH_SHARE = 0.92f;

  ArrowBoard();
  ~ArrowBoard() override;

  // --- exported ---
  // The tallest the grid may be (0: no limit); the width rule gives way to it on short screens.
  float max_height = 0;

  int columns = 6;
  int rows = 6;
  bool unlocked = true;
  float cell_size = 64;

  engine::Signal<> move_completed;
  engine::Signal<> solved;
  engine::Signal<> hint_highlighted;

  static Cell dimensions_for(const engine::Ref<Difficulty>& d) {
    return ArrowSnapshot::dimensions_for(d);
  }

  void reset(ArrowPuzzle puzzle);
  void load_snapshot(const ArrowSnapshot& snapshot);
  engine::Ref<ArrowSnapshot> create_snapshot(const engine::Ref<Difficulty>& difficulty, double time,
                                             int64_t moves) const;
  void highlight_hint();
  void clear_highlight();

  ArrowPuzzle* puzzle() { return _puzzle ? &*_puzzle : nullptr; }
  const ArrowPuzzle* puzzle() const { return _puzzle ? &*_puzzle : nullptr; }
  // The control of the piece at that index in the puzzle's list, or null.
  ArrowPiece* piece_control(int index) const;
  int piece_control_count() const { return int(_controls.size()); }
  ArrowPiece* highlighted() const { return _highlighted; }

  // The colour source: its own until it is given the game's stream of the app random source
  // (which must outlive the board).
  void set_random(engine::Random* random) { _random = random ? random : &_own_random; }

  void _process(double delta) override;

 private:
  void _on_piece_pressed(ArrowPiece* piece);
  float _fit_cell_size() const;

  std::optional<ArrowPuzzle> _puzzle;
  std::vector<ArrowPiece*> _controls;
  ArrowPiece* _highlighted = nullptr;
  double _highlight_left = 0;
  engine::Random _own_random;
  engine::Random* _random = &_own_random;
};

}  // namespace app

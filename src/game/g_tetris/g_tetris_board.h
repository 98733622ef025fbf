#pragma once
// The well on screen: background cells, locked tiles, the falling piece and the preview queue
// (types only; the page draws the previews). It plays the rules of TetrisRules/TetrisWell and
// animates them: cleared and taken-back tiles pop, rows above fall at once. The fall timer is
// handed in by the scene (the game sets its wait); each of its ticks steps the piece down one
// row or, when it cannot fall, locks it.
#include <array>
#include <cstdint>
#include <deque>

#include "engine/core/signal.h"
#include "engine/core/timer.h"
#include "engine/render/gradient.h"
#include "engine/scene2d/node_2d.h"
#include "engine/util/directions.h"
#include "engine/util/random.h"
#include "game/g_tetris/g_tetris_piece.h"
#include "game/g_tetris/g_tetris_rules.h"
#include "game/g_tetris/g_tetris_snapshot.h"
#include "game/mode.h"

namespace app {

class Palette;

class TetrisBoard : public engine::Node2D {
 public:
  static constexpr int ROW_COUNT = TetrisRules::ROW_COUNT;
  static constexpr int COL_COUNT = TetrisRules::COL_COUNT;
  static constexpr int SCORE_MULTIPLIER = TetrisRules::SCORE_MULTIPLIER;

  TetrisBoard();
  ~TetrisBoard() override;

  // --- exported ---
  int queue_capacity = TetrisRules::QUEUE_CAPACITY;
  double advance_vibration_threshold = 0.9;
  engine::Ref<engine::Gradient> gradient;
  // The scene's fall timer; its ticks step or lock the piece. Kept when the board is freed
  // first: the connection ends with the board.
  void set_fall_timer(engine::Timer* timer);
  engine::Timer* fall_timer() const { return _fall_timer; }
  engine::Ref<Mode> mode = Mode::NORMAL;

  // The randomiser's source; without one, a fixed local stream.
  void set_random(engine::Random* random) { _random = random; }
  TetrisRandomiser& randomiser() { return _randomiser; }

  // --- signals ---
  engine::Signal<> queue_updated;
  engine::Signal<bool> undoable_updated;
  engine::Signal<engine::Ref<TetrisSnapshot>> snapshot_created;
  engine::Signal<int64_t> scored;
  engine::Signal<> lost;

  // --- state ---
  int64_t score() const { return _well.score; }
  const TetrisWell& well() const { return _well; }
  const std::deque<int>& queue() const { return _queue; }
  TetrisPiece* current_piece() const { return _current; }
  TetrisTile* tile_at(int row, int col) const;
  engine::Color type_color(int type) const;

  // --- operations ---
  // A new game: the well rebuilt (from the snapshot when given), a fresh queue, the first piece
  // in, the fall timer started.
  void reset(const engine::Ref<TetrisSnapshot>& snapshot = nullptr);
  bool can_place_tiles(const TetrisRules::Cells& cells) const;
  // The player's commands; a move or turn clicks and vibrates even when blocked.
  void move_piece(engine::Direction direction);
  void rotate_piece(engine::Direction direction);
  bool advance_piece();
  void drop_piece();
  int get_drop_distance() const;
  // x in pixels, snapped to a cell and clamped to the well.
  void set_piece_position(double x);
  void undo();
  void revive();
  engine::Ref<TetrisSnapshot> snapshot() const;
  void apply_palette(const engine::Ref<Palette>& palette);

  // The fall timer's tick: one row down, or the lock.
  void _on_fall_tick();

 private:
  void _clear_nodes();
  void _draw_piece();
  void _next_piece();
  void _lock();
  void _pop_cells(const TetrisWell::Mask& mask);
  void _start_timer();
  void _feedback(const char* sound, int strength);

  TetrisWell _well;
  TetrisRandomiser _randomiser;
  engine::Random* _random = nullptr;
  engine::Random _own_random{1};
  std::deque<int> _queue;
  TetrisPiece* _current = nullptr;
  engine::Node2D* _cells = nullptr;
  engine::Node2D* _tiles = nullptr;
  std::array<std::array<TetrisTile*, COL_COUNT>, ROW_COUNT> _grid{};
  engine::Timer* _fall_timer = nullptr;
  engine::Color _cell_color;
};

}  // namespace app

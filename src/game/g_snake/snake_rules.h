#pragma once
// The rules of Snake on its 17 by 27 board: the body's cells and facings, turns and steps with
// their outcomes, growth, the tail history a revive backs up along, the body-picture table and
// the fruit draw. Cells are (x, y) with (0, 0) at the board's centre, x from -8 to 8 growing to
// the right and y from -13 to 13 growing downward. Nothing here draws or waits; the Snake node
// and its units show what this decides.
//
// Every body unit faces the direction in which it entered its cell, so a plain step only moves
// the tail's unit to the front: it costs the same for any length.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/util/directions.h"
#include "engine/util/random.h"

namespace app {

enum class AdvanceOutcome : uint8_t { INVALID = 0, SUCCESS = 1, GROW = 2, CRASH = 3 };

class SnakeRules {
 public:
  static constexpr int COL_COUNT = 17;
  static constexpr int ROW_COUNT = 27;
  static constexpr int BOUND_X = COL_COUNT / 2;
  static constexpr int BOUND_Y = ROW_COUNT / 2;
  static constexpr int CELL_COUNT = COL_COUNT * ROW_COUNT;

  using Cell = engine::Vector2i;
  using Direction = engine::Direction;

  struct Segment {
    Cell cell;
    Direction facing = Direction::RIGHT;
    bool operator==(const Segment&) const = default;
  };
  enum class BodyPicture : uint8_t { STRAIGHT, LEFT_TURN, RIGHT_TURN };

  // A plain step's record of the tail, for the revive; how many are kept.
  int history_capacity = 3;

  static bool in_bounds(Cell c) {
    return c.x >= -BOUND_X && c.x <= BOUND_X && c.y >= -BOUND_Y && c.y <= BOUND_Y;
  }
  // The picture of a body unit facing `facing` at `own` whose unit ahead stands at `ahead`: a
  // bend that turns clockwise on screen is a right turn.
  static BodyPicture body_picture(Direction facing, Cell own, Cell ahead);

  // `length` units (at least 2) from (0, 0) leftward, all facing right; no fruit, no history.
  void reset(int length);
  // A body of the given cells, head first (tests, benchmarks): at least two, each on the board,
  // none twice, each next to the one ahead. Facings follow the cells. False (nothing changed)
  // for any other list.
  bool assign(const std::vector<Cell>& cells);

  // A turn request: the same direction as the head's facing or its reverse is INVALID and
  // nothing changes; any other turns the head and steps at once.
  AdvanceOutcome rotate(Direction direction);
  // One step along the head's facing. CRASH (off the board, or into the body other than the
  // cell the tail is leaving) changes nothing; onto the fruit the snake grows a unit behind the
  // head and the fruit is eaten (none until the next draw); otherwise a plain step.
  AdvanceOutcome advance();
  // Backs up along the tail history, newest first (the length stays), and empties it; the head
  // then faces the way it moved at that point. Returns the steps backed up.
  int revive();

  // The fruit on a free cell drawn uniformly among the free cells; none when the board is full.
  std::optional<Cell> place_fruit(engine::Random& random);
  void clear_fruit() { _fruit.reset(); }
  // Puts the fruit on a cell (tests); a cell off the board or on the snake clears it.
  void set_fruit(Cell cell);
  const std::optional<Cell>& fruit() const { return _fruit; }

  // Head first, tail last.
  const std::deque<Segment>& units() const { return _units; }
  int length() const { return int(_units.size()); }
  const Segment& head() const { return _units.front(); }
  const Segment& tail() const { return _units.back(); }
  Direction head_heading() const { return _head_heading; }
  // Oldest first.
  const std::deque<Segment>& tail_history() const { return _history; }
  bool is_occupied(Cell c) const { return in_bounds(c) && _occupied[size_t(index_of(c))] > 0; }
  int occupied_count() const { return _occupied_count; }
  int free_count() const { return CELL_COUNT - _occupied_count; }

  // Row by row from the top left.
  static int index_of(Cell c) { return (c.y + BOUND_Y) * COL_COUNT + (c.x + BOUND_X); }
  static Cell cell_of(int index) {
    return {index % COL_COUNT - BOUND_X, index / COL_COUNT - BOUND_Y};
  }

 private:
  void _occupy(Cell c);
  void _vacate(Cell c);

  std::deque<Segment> _units;
  std::deque<Segment> _history;
  Direction _head_heading = Direction::RIGHT;
  std::optional<Cell> _fruit;
  // Units per cell (a cell the head enters as the tail leaves is never counted twice).
  std::array<uint8_t, CELL_COUNT> _occupied{};
  int _occupied_count = 0;
};

}  // namespace app

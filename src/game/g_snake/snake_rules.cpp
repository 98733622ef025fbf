/*
 * Holds the body as a deque of segments beside a per-cell count of units, which makes the
 * collision test a single lookup. _occupy and _vacate keep that count and the number of taken
 * cells together, and the fruit draw depends on both agreeing. The head's facing is where it will
 * go next, while _head_heading is how it entered its cell; the two differ after a turn that
 * crashed.
 */
#include "game/g_snake/snake_rules.h"

#include <algorithm>
#include <cstdlib>

namespace app {

using engine::direction_to_vector2i;

SnakeRules::BodyPicture SnakeRules::body_picture(Direction facing, Cell own, Cell ahead) {
  const Cell f = direction_to_vector2i(facing);
  // Facing right (1, 0) with the unit ahead below (0, 1) gives 1 * 1 - 0 * 0 = 1, a right turn.
  const Cell d = ahead - own;
  // With y growing downward, a positive cross product turns clockwise on screen.
  const int cross = f.x * d.y - f.y * d.x;
  if (cross > 0) return BodyPicture::RIGHT_TURN;
  if (cross < 0) return BodyPicture::LEFT_TURN;
  return BodyPicture::STRAIGHT;
}

void SnakeRules::_occupy(Cell c) {
  uint8_t& n = _occupied[size_t(index_of(c))];
  if (n++ == 0) ++_occupied_count;
}

void SnakeRules::_vacate(Cell c) {
  uint8_t& n = _occupied[size_t(index_of(c))];
  if (n == 0) return;
  if (--n == 0) --_occupied_count;
}

void SnakeRules::reset(int length) {
  // At most 9 units, so the last one at x = -8 is still on the board.
  length = std::clamp(length, 2, BOUND_X + 1);
  _units.clear();
  _history.clear();
  _occupied.fill(0);
  _occupied_count = 0;
  _fruit.reset();
  _head_heading = Direction::RIGHT;
  for (int i = 0; i < length; ++i) {
    _units.push_back({{-i, 0}, Direction::RIGHT});
    _occupy({-i, 0});
  }
}

bool SnakeRules::assign(const std::vector<Cell>& cells) {
  if (cells.size() < 2 || cells.size() > size_t(CELL_COUNT)) return false;
  std::array<bool, CELL_COUNT> seen{};
  for (size_t i = 0; i < cells.size(); ++i) {
    if (!in_bounds(cells[i])) return false;
    bool& s = seen[size_t(index_of(cells[i]))];
    if (s) return false;
    s = true;
    if (i > 0) {
      const Cell d = cells[i - 1] - cells[i];
      if (std::abs(d.x) + std::abs(d.y) != 1) return false;
    }
  }
  // All checks are done by now, so a refused list has changed nothing. This call clears the
  // history and the fruit; its two units are then replaced.
  reset(2);
  _units.clear();
  _occupied.fill(0);
  _occupied_count = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    // A unit faces the way it entered its cell: from the one behind it (the tail: to the one
    // ahead).
    const Cell d = i + 1 < cells.size() ? cells[i] - cells[i + 1] : cells[i - 1] - cells[i];
    _units.push_back({cells[i], engine::direction_from_vector(d)});
    _occupy(cells[i]);
  }
  _head_heading = _units.front().facing;
  return true;
}

AdvanceOutcome SnakeRules::rotate(Direction direction) {
  if (_units.empty() || direction == Direction::NONE) return AdvanceOutcome::INVALID;
  const Direction facing = _units.front().facing;
  if (direction == facing || direction == engine::opposite(facing)) return AdvanceOutcome::INVALID;
  _units.front().facing = direction;
  return advance();
}

AdvanceOutcome SnakeRules::advance() {
  if (_units.size() < 2) return AdvanceOutcome::INVALID;
  const Direction facing = _units.front().facing;
  const Cell target = _units.front().cell + direction_to_vector2i(facing);
  if (!in_bounds(target)) return AdvanceOutcome::CRASH;
  // The tail's cell may be entered because a plain step empties it. Fruit is put on free cells
  // only, so such a move cannot be a growth that keeps the tail there.
  if (_occupied[size_t(index_of(target))] > 0 && target != _units.back().cell)
    return AdvanceOutcome::CRASH;

  const bool grow = _fruit && *_fruit == target;
  if (grow) {
    _fruit.reset();
  } else {
    const Segment old_tail = _units.back();
    // Vacated before the head is placed, or a head following into this cell would count it twice.
    _vacate(old_tail.cell);
    _history.push_back(old_tail);
    while (int(_history.size()) > std::max(history_capacity, 0)) _history.pop_front();
    _units.pop_back();
  }
  // The old head stays as the second unit, facing the way it entered its cell.
  _units.front().facing = _head_heading;
  _units.push_front({target, facing});
  _occupy(target);
  // The new tail points at the unit ahead of it.
  if (!grow) _units.back().facing = _units[_units.size() - 2].facing;
  _head_heading = facing;
  return grow ? AdvanceOutcome::GROW : AdvanceOutcome::SUCCESS;
}

int SnakeRules::revive() {
  const int steps = int(_history.size());
  if (_units.size() >= 2) {
    while (!_history.empty()) {
      const Segment entry = _history.back();
      _history.pop_back();
      // The head's cell is freed first, since it can be the very cell the old tail returns to.
      _vacate(_units.front().cell);
      _units.pop_front();
      _units.push_back(entry);
      _occupy(entry.cell);
    }
    // Without a step to back up, the head at least turns back from what it ran into.
    if (steps == 0) _units.front().facing = _head_heading;
    _head_heading = _units.front().facing;
  }
  _history.clear();
  // The fruit may lie where the body now stands again.
  _fruit.reset();
  return steps;
}

std::optional<SnakeRules::Cell> SnakeRules::place_fruit(engine::Random& random) {
  _fruit.reset();
  const int free = free_count();
  if (free <= 0) return _fruit;
  int k = int(random.below(uint64_t(free)));
  for (int i = 0; i < CELL_COUNT; ++i) {
    if (_occupied[size_t(i)] > 0) continue;
    // Counts down over free cells in row order: k = 2 picks the third one.
    if (k-- == 0) {
      _fruit = cell_of(i);
      break;
    }
  }
  return _fruit;
}

void SnakeRules::set_fruit(Cell cell) {
  if (in_bounds(cell) && !is_occupied(cell))
    _fruit = cell;
  else
    _fruit.reset();
}

}  // namespace app

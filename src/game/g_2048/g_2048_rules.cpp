#include "game/g_2048/g_2048_rules.h"

namespace app {

using engine::Direction;

namespace {

// The cells of line `k` along a move, from the edge the tiles move towards to the far edge.
std::array<int, G2048Rules::SIZE> line_cells(Direction d, int k) {
  constexpr int N = G2048Rules::SIZE;
  std::array<int, N> cells{};
  for (int i = 0; i < N; ++i) {
    switch (d) {
      case Direction::RIGHT:
        cells[i] = G2048Rules::cell(k, N - 1 - i);
        break;
      case Direction::LEFT:
        cells[i] = G2048Rules::cell(k, i);
        break;
      case Direction::DOWN:
        cells[i] = G2048Rules::cell(N - 1 - i, k);
        break;
      case Direction::UP:
      case Direction::NONE:
        cells[i] = G2048Rules::cell(i, k);
        break;
    }
  }
  return cells;
}

// The order in which "any direction" is asked.
constexpr Direction kAnyOrder[4] = {Direction::RIGHT, Direction::LEFT, Direction::DOWN,
                                    Direction::UP};

}  // namespace

G2048Rules::Move G2048Rules::slide(const Indices& indices, Direction direction) {
  Move m;
  m.before = indices;
  m.after = indices;
  for (int c = 0; c < CELL_COUNT; ++c) m.target[c] = int8_t(indices[c] > 0 ? c : -1);
  if (direction == Direction::NONE) return m;

  Indices& out = m.after;
  for (int k = 0; k < SIZE; ++k) {
    const auto cells = line_cells(direction, k);
    int slot = 0;  // position along the line of the landing slot; 0 is the edge cell
    for (int i = 1; i < SIZE; ++i) {
      const int from = cells[i];
      const int index = out[from];
      if (index <= 0) continue;
      const int slot_cell = cells[slot];
      if (out[slot_cell] <= 0) {
        // An empty slot takes the tile and stays where it is.
        out[slot_cell] = index;
        out[from] = 0;
        m.target[from] = int8_t(slot_cell);
      } else if (out[slot_cell] == index) {
        // Same index: merge, and the slot moves back so the new tile merges no further.
        out[slot_cell] = index + 1;
        out[from] = 0;
        m.target[from] = int8_t(slot_cell);
        m.merges[from] = true;
        m.gain += value_of(index + 1);
        ++slot;
      } else {
        // A different tile: land just behind it (perhaps where the tile already is).
        ++slot;
        const int land = cells[slot];
        if (land != from) {
          out[land] = index;
          out[from] = 0;
        }
        m.target[from] = int8_t(land);
      }
    }
  }
  m.changed = m.after != m.before;
  return m;
}

bool G2048Rules::can_play(const Indices& indices, Direction direction) {
  if (direction == Direction::NONE) {
    for (Direction d : kAnyOrder)
      if (can_play(indices, d)) return true;
    return false;
  }
  // Some tile off the target edge has, towards it, an empty neighbour or one of the same index.
  const engine::Vector2i step = engine::direction_to_vector2i(direction);
  for (int c = 0; c < CELL_COUNT; ++c) {
    if (indices[c] <= 0) continue;
    const int r = row_of(c) + step.y;
    const int col = col_of(c) + step.x;
    if (r < 0 || r >= SIZE || col < 0 || col >= SIZE) continue;
    const int next = indices[cell(r, col)];
    if (next <= 0 || next == indices[c]) return true;
  }
  return false;
}

int G2048Rules::free_cell_count(const Indices& indices) {
  int n = 0;
  for (int v : indices) n += v <= 0 ? 1 : 0;
  return n;
}

int G2048Rules::choose_spawn_cell(const Indices& indices, Random& random) {
  const int n = free_cell_count(indices);
  if (n == 0) return -1;
  int k = int(random.below(uint64_t(n)));
  for (int c = 0; c < CELL_COUNT; ++c) {
    if (indices[c] > 0) continue;
    if (k-- == 0) return c;
  }
  return -1;
}

}  // namespace app

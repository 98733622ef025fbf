#pragma once
// The rules of Tetris over a well of 10 columns and 20 rows, without nodes: the seven shapes and
// where their tiles sit, the placement check, moves and turns (with one kick left or right), the
// drop distance, locking with row clearing and collapse, the score, taking back the last piece,
// the revive's clearing, the weighted randomiser, the fall interval and the reward. The board
// node animates what these decide.
//
// A cell is (column, row): column 0 at the left, row 0 at the bottom. In the 2D world a cell's
// centre is at (48 * column, -48 * row); rows 20 and up exist only for the falling piece.
#include <array>
#include <cstdint>

#include "engine/util/random.h"

namespace app {

class TetrisRules {
 public:
  static constexpr int ROW_COUNT = 20;
  static constexpr int COL_COUNT = 10;
  static constexpr int CELL_SIZE = 48;
  static constexpr int SCORE_MULTIPLIER = 10;
  static constexpr int TILE_COUNT = 4;
  static constexpr int TYPE_COUNT = 7;
  static constexpr int QUEUE_CAPACITY = 3;
  static constexpr int EMPTY = -1;

  enum Type : int { O = 0, I = 1, S = 2, J = 3, T = 4, Z = 5, L = 6 };

  struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
  };
  using Cells = std::array<Cell, TILE_COUNT>;
  // [row][column]: a piece type, or EMPTY.
  using Grid = std::array<std::array<int8_t, COL_COUNT>, ROW_COUNT>;
  using Mask = std::array<std::array<bool, COL_COUNT>, ROW_COUNT>;

  // A shape: its tiles' offsets from the pivot in pixels (screen axes, y down), and its start
  // offset in cells. O and I turn about a cell corner, the others about a tile's centre, so
  // every tile sits on a cell centre in all four turns.
  struct Shape {
    std::array<std::array<int, 2>, TILE_COUNT> offsets{};
    double start_x = 0;
    double start_y = 0;
  };
  static const Shape& shape(int type);

  // The falling piece: its type, its pivot in pixels and its quarter turns clockwise (0 to 3).
  struct Piece {
    int type = O;
    int x = 0;
    int y = 0;
    int turns = 0;
    bool operator==(const Piece&) const = default;
  };

  // A new piece of the type at the spawn place: every tile within columns 0 to 9, the lowest
  // in row 20.
  static Piece spawn(int type);
  // The cell of the tile at offset (ox, oy) of a piece turned `turns` quarter turns with its
  // pivot at (px, py).
  static Cell tile_cell(int ox, int oy, int turns, int px, int py);
  static Cells cells(const Piece& piece);
  static Cells shifted(Cells cells, int cols, int rows);
  // Whether every cell lies in the columns, at row 0 or above, and on no tile of the grid.
  static bool can_place(const Grid& grid, const Cells& cells);
  // Whole rows the piece can fall.
  static int drop_distance(const Grid& grid, const Piece& piece);

  // The player's commands on the piece; each returns whether it moved. `dir` is -1 (left,
  // counter-clockwise) or +1 (right, clockwise); any other value moves nothing.
  static bool move(const Grid& grid, Piece& piece, int dir);
  // Tried in place, then one column left, then one column right.
  static bool rotate(const Grid& grid, Piece& piece, int dir);
  static bool advance(const Grid& grid, Piece& piece);
  // Shifts by floor((x - pivot x) / 48) columns when those cells are free (the columns passed
  // over play no part); x is first snapped to a whole cell within 0..480.
  static bool set_column(const Grid& grid, Piece& piece, double x);

  // Points for n rows cleared at once: n (n + 1) / 2 * 10.
  static int64_t line_points(int rows) { return int64_t(rows) * (rows + 1) / 2 * SCORE_MULTIPLIER; }
};

// The well: the grid, the score and the tiles of the last locked piece.
class TetrisWell {
 public:
  using Grid = TetrisRules::Grid;
  using Mask = TetrisRules::Mask;

  struct Lock {
    bool lost = false;
    // The rows of the piece, lowest first (count entries).
    std::array<int, TetrisRules::TILE_COUNT> piece_rows{};
    int piece_row_count = 0;
    // Rows that were full and are now empty.
    std::array<bool, TetrisRules::ROW_COUNT> full{};
    int cleared = 0;
    // Where each row's tiles went: the new row, or -1 for a cleared row.
    std::array<int, TetrisRules::ROW_COUNT> row_to{};
    int64_t points = 0;
  };

  TetrisWell() { clear(); }

  Grid grid{};
  Mask last{};
  int64_t score = 0;

  void clear();
  bool has_last() const;
  // Enters the piece's tiles, clears its full rows and collapses the rest. A piece with a tile
  // at row 20 or above is not entered: the result is lost.
  Lock lock(const TetrisRules::Piece& piece);
  // Takes the last piece's tiles out; returns the cells emptied (the piece does not come back;
  // rows it cleared stay cleared).
  Mask undo();
  // Empties rows 10 to 19 and forgets the last piece; returns the cells emptied.
  Mask revive();
};

// The weighted randomiser: a drawn type's weight becomes 0; every other type's weight becomes
// 0.25 when it was 0, else grows by 10 %.
class TetrisRandomiser {
 public:
  double p_penalty = 0.25;
  double p_accumulation = 1.1;
  std::array<double, TetrisRules::TYPE_COUNT> weights{1, 1, 1, 1, 1, 1, 1};

  int draw(engine::Random& random);
};

// Fall intervals, the reward and their tuning.
struct TetrisTuning {
  double init_wait_time = 1.0;
  double time_reduction = 0.8;
  double reduction_rate = 10.0;
  double min_wait_time = 0.01;

  // Normal: init * reduction ^ floor(score / (10 * rate)), at least min_wait_time.
  double normal_interval(int64_t score) const;
};

struct TetrisReward {
  int64_t coin = 0;
  int64_t tcg = 0;
};
// Normal: min(floor(50 / 1000^1.2 * score^1.2), 200). Endless: floor(score / 200 / wait).
// Card pulls: coins / 50.
TetrisReward tetris_reward(int64_t score, bool endless, double endless_wait_time);

}  // namespace app

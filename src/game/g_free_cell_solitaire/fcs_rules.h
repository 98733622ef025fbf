#pragma once
// FreeCell's rules without nodes: the order measure and the banded deal, the capacities of the
// columns, what each place accepts, the automatic moves' detection, the end test, the best move
// for a tap and the hint.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "game/card/card_value.h"
#include "game/card/solitaire_rules.h"

namespace app::freecell {

constexpr int CARD_COUNT = 52;
constexpr int DECK_COUNT = 8;
constexpr int PILE_COUNT = 4;
constexpr int CELL_COUNT = 4;
constexpr std::array<int, DECK_COUNT> DECK_SIZES{7, 7, 7, 7, 6, 6, 6, 6};
// Order-measure bands per difficulty value, inclusive at both ends.
constexpr std::array<std::array<double, 2>, 3> BANDS{{{0, 0.25}, {0.25, 0.75}, {0.75, 1}}};
// Reshuffles of one column before the whole game is dealt again.
constexpr int MAX_COLUMN_RESHUFFLES = 100000;
constexpr int PILE_WEIGHT = 10000;
constexpr int CELL_TO_COLUMN_WEIGHT = 1000;
constexpr int EMPTY_COLUMN_WEIGHT = 2;
constexpr int CELL_WEIGHT = 1;

using Next = std::function<uint64_t()>;
using card::CardId;

// Strictly lower-before-higher pairs over n(n−1)/2, bottom card first; 0.5 for 0 or 1 card.
double order_measure(std::span<const int> values);
// Whether some order of these cards can reach the band: the share of pairs of different rank is
// at least the band's low end.
bool band_reachable(std::span<const int> values, double low);

struct DealStats {
  std::array<int, DECK_COUNT> reshuffles{};  // of the accepted deal
  int redeals = 0;
};
using Columns = std::array<std::vector<int>, DECK_COUNT>;
// A uniform shuffle dealt by DECK_SIZES, each column reshuffled on its own until its measure lies
// in the difficulty's band; a column that cannot reach it (or takes too long) redeals the game.
Columns deal(int difficulty, const Next& next, DealStats* stats = nullptr);

// `lower` may lie directly under `upper`: one rank higher, the other colour.
bool pair(const CardId& lower, const CardId& upper);
int enabled_length(std::span<const CardId> column);
// Cards a press on card `index` lifts: 0 none.
int draggable_count(std::span<const CardId> column, int index);

// Capacities, counted with the moving cards still in their source.
constexpr int empty_column_capacity(int empty_cells, int empty_columns) {
  return (empty_cells + 1) * empty_columns;
}
constexpr int column_capacity(int empty_cells, int empty_columns) {
  return (empty_cells + 1) * (empty_columns + 1);
}

struct Table {
  std::array<std::vector<CardId>, DECK_COUNT> columns;
  std::array<int, PILE_COUNT> piles{};  // top rank, 0 empty
  std::array<int, CELL_COUNT> cells{};  // card value, 0 empty
  int empty_columns() const;
  int empty_cells() const;
};

bool pile_accepts(const Table& t, const CardId& c);
// Whether column `to` takes the run (fit and capacity).
bool column_accepts(const Table& t, int to, std::span<const CardId> run);
// Whether the top of column `to` fits `first` (a non-empty column, ignoring capacity).
bool column_fits(const Table& t, int to, const CardId& first);

// The next automatic move: a column top, then a cell card, that its pile takes.
struct Source {
  enum class Kind { NONE, COLUMN, CELL } kind = Kind::NONE;
  int index = -1;
  explicit operator bool() const { return kind != Kind::NONE; }
};
Source find_auto_move(const Table& t);

using solitaire::State;
State check_state(const Table& t);

// A column, a foundation (pile) or a cell.
using solitaire::Move;
using solitaire::TargetKind;
// The tap's move for a run (bottom first) from `from`.
Move best_move(const Table& t, std::span<const CardId> run, Source from);

struct Hint {
  Source from;
  int count = 0;  // cards from the top of the source
  Move move;
  explicit operator bool() const { return bool(from); }
};
// A cell card some column takes; else the best move of any enabled card (strictly more wins).
Hint find_hint(const Table& t);

}  // namespace app::freecell

/*
 * Decides deals, legal moves, hints and the end of the game on plain card values, without touching
 * nodes. Dealing shuffles the deck and then reorders each column until its order measure lies in
 * the difficulty's band. Moves are judged by pairing plus a capacity drawn from empty cells and
 * columns; best_move scores the targets for one run, and find_hint applies it to the runs on the
 * table.
 */
#include "game/g_free_cell_solitaire/fcs_rules.h"

#include <algorithm>
#include <numeric>

#include "game/card/solitaire_rules.h"

namespace app::freecell {

namespace {

// Values run 13 to a suit: 13 gives rank 13, and 14 gives rank 1 of the next suit.
int rank_of(int value) {
  return (value - 1) % 13 + 1;
}

// Fisher-Yates from the end, taking one draw per step: 51 draws for 52 cards. The same draws give
// the same order.
void shuffle(std::span<int> values, const Next& next) {
  for (size_t i = values.size(); i > 1; --i) {
    const size_t j = size_t(next() % uint64_t(i));
    std::swap(values[i - 1], values[j]);
  }
}

bool in_band(double m, int difficulty) {
  const auto& band = BANDS[size_t(difficulty)];
  return m >= band[0] && m <= band[1];
}

}  // namespace

// Share of card pairs in which the earlier card has the lower rank; equal ranks do not count.
// Ranks 3, 1, 2 have one such pair in three, so 0.33. Fewer than two cards count as 0.5.
double order_measure(std::span<const int> values) {
  const size_t n = values.size();
  if (n < 2) return 0.5;
  int ascending = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) ascending += rank_of(values[i]) < rank_of(values[j]);
  return std::clamp(double(ascending) / (double(n) * double(n - 1) / 2), 0.0, 1.0);
}

// Sorting upwards gives the highest measure possible, the share of pairs with different ranks.
// Ranks 1, 1, 2 reach at most 2/3, so a lower bound of 0.7 is out of reach and reshuffling would
// be wasted.
bool band_reachable(std::span<const int> values, double low) {
  const size_t n = values.size();
  if (n < 2) return 0.5 >= low;
  int different = 0;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) different += rank_of(values[i]) != rank_of(values[j]);
  return double(different) / (double(n) * double(n - 1) / 2) >= low;
}

// Reshuffling changes the order within a column, never which cards it holds. A column that cannot
// reach its band, or runs out of tries, discards the whole deal. The reshuffle counts describe the
// returned deal, as the last attempt overwrites every column's count, while redeals adds up over
// attempts.
Columns deal(int difficulty, const Next& next, DealStats* stats) {
  difficulty = std::clamp(difficulty, 0, 2);
  if (stats) *stats = {};
  for (;;) {
    std::array<int, CARD_COUNT> order{};
    std::iota(order.begin(), order.end(), 1);
    shuffle(order, next);
    Columns columns;
    bool redeal = false;
    size_t at = 0;
    for (int c = 0; c < DECK_COUNT && !redeal; ++c) {
      std::vector<int>& column = columns[size_t(c)];
      column.assign(order.begin() + long(at), order.begin() + long(at) + DECK_SIZES[size_t(c)]);
      at += column.size();
      int tries = 0;
      if (!band_reachable(column, BANDS[size_t(difficulty)][0])) {
        redeal = true;
        break;
      }
      while (!in_band(order_measure(column), difficulty)) {
        if (++tries > MAX_COLUMN_RESHUFFLES) {
          redeal = true;
          break;
        }
        shuffle(column, next);
      }
      if (stats) stats->reshuffles[size_t(c)] = tries;
    }
    if (!redeal) return columns;
    if (stats) ++stats->redeals;
  }
}

// The lower card ranks one above the card laid on it, in the other colour: a nine takes an eight.
bool pair(const CardId& lower, const CardId& upper) {
  return card::has_face(lower.rank) && card::has_face(upper.rank) &&
         int(lower.rank) == int(upper.rank) + 1 && solitaire::other_colour(lower.suit, upper.suit);
}

int enabled_length(std::span<const CardId> column) {
  return solitaire::enabled_run_length(column, pair);
}

// All or nothing: the cards from index to the end must form one run. In a column of 6, index 4
// gives 2 if the last two pair, else 0; the last card alone gives 1.
int draggable_count(std::span<const CardId> column, int index) {
  const int n = int(column.size());
  if (index < 0 || index >= n) return 0;
  for (int i = index; i + 1 < n; ++i)
    if (!pair(column[size_t(i)], column[size_t(i + 1)])) return 0;
  return n - index;
}

int Table::empty_columns() const {
  return int(
      std::count_if(columns.begin(), columns.end(), [](const auto& c) { return c.empty(); }));
}

int Table::empty_cells() const {
  return int(std::count(cells.begin(), cells.end(), 0));
}

bool pile_accepts(const Table& t, const CardId& c) {
  if (!card::is_suited(c.suit) || !card::has_face(c.rank)) return false;
  // An empty pile has rank 0 and so takes an ace.
  return int(c.rank) == t.piles[size_t(int(c.suit) - 1)] + 1;
}

// An empty column gives false here, so callers must treat empty columns separately.
bool column_fits(const Table& t, int to, const CardId& first) {
  const auto& column = t.columns[size_t(to)];
  return !column.empty() && pair(column.back(), first);
}

bool column_accepts(const Table& t, int to, std::span<const CardId> run) {
  if (run.empty()) return false;
  const int n = int(run.size());
  if (t.columns[size_t(to)].empty())
    return n <= empty_column_capacity(t.empty_cells(), t.empty_columns());
  return column_fits(t, to, run[0]) && n <= column_capacity(t.empty_cells(), t.empty_columns());
}

Source find_auto_move(const Table& t) {
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    if (!column.empty() && pile_accepts(t, column.back())) return {Source::Kind::COLUMN, c};
  }
  for (int c = 0; c < CELL_COUNT; ++c) {
    const int v = t.cells[size_t(c)];
    if (v != 0 && pile_accepts(t, card::from_value(v))) return {Source::Kind::CELL, c};
  }
  return {};
}

State check_state(const Table& t) {
  const bool columns_empty = t.empty_columns() == DECK_COUNT;
  // Tested first, because a cleared table also has free cells and would otherwise count as going
  // on.
  if (columns_empty && t.empty_cells() == CELL_COUNT) return State::WON;
  // Any free cell or column leaves a move open. Past this point no cell is 0 and no column is
  // empty, which the lookups below rely on.
  if (t.empty_cells() > 0 || t.empty_columns() > 0) return State::GOES_ON;
  if (find_auto_move(t)) return State::GOES_ON;
  for (int v : t.cells)
    for (int c = 0; c < DECK_COUNT; ++c)
      if (column_fits(t, c, card::from_value(v))) return State::GOES_ON;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    const int enabled = enabled_length(column);
    for (int k = 0; k < enabled; ++k) {
      const CardId& card = column[column.size() - 1 - size_t(k)];
      for (int o = 0; o < DECK_COUNT; ++o)
        if (o != c && column_fits(t, o, card)) return State::GOES_ON;
    }
  }
  return State::LOST;
}

Move best_move(const Table& t, std::span<const CardId> run, Source from) {
  if (run.empty() || !from) return {};
  const bool single = run.size() == 1;
  const bool from_column = from.kind == Source::Kind::COLUMN;
  if (single && from_column && pile_accepts(t, run[0]))
    return {TargetKind::FOUNDATION, int(run[0].suit) - 1, PILE_WEIGHT};
  // A lone card from a cell goes to the leftmost column that takes it, without scoring, and never
  // to another cell.
  if (single && !from_column) {
    for (int c = 0; c < DECK_COUNT; ++c)
      if (column_accepts(t, c, run)) return {TargetKind::COLUMN, c, CELL_TO_COLUMN_WEIGHT};
    return {};
  }
  Move best;
  for (int c = 0; c < DECK_COUNT; ++c) {
    if (from_column && c == from.index) continue;
    if (!column_accepts(t, c, run)) continue;
    const auto& column = t.columns[size_t(c)];
    // Longer runs and longer ordered ends score higher: 2 cards onto an ordered end of 3 give 2 *
    // 2 + 3 = 7. On a tie the leftmost column stays.
    const int score =
        column.empty() ? EMPTY_COLUMN_WEIGHT : 2 * int(run.size()) + enabled_length(column);
    if (!best || score > best.score) best = {TargetKind::COLUMN, c, score};
  }
  // A free cell is the last resort, for a single card with no column to go to.
  if (best || !single) return best;
  for (int c = 0; c < CELL_COUNT; ++c)
    if (t.cells[size_t(c)] == 0) return {TargetKind::CELL, c, CELL_WEIGHT};
  return {};
}

// A playable cell card wins at once, since it frees the cell. Otherwise every run at the end of
// each column is tried from one card up, and the best score wins; ties keep the earlier column and
// the shorter run.
Hint find_hint(const Table& t) {
  for (int c = 0; c < CELL_COUNT; ++c) {
    const int v = t.cells[size_t(c)];
    if (v == 0) continue;
    const CardId card = card::from_value(v);
    const Move m = best_move(t, std::span<const CardId>(&card, 1), {Source::Kind::CELL, c});
    if (m) return {{Source::Kind::CELL, c}, 1, m};
  }
  Hint hint;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    const int enabled = enabled_length(column);
    for (int k = 1; k <= enabled; ++k) {
      const std::span<const CardId> run(column.data() + column.size() - size_t(k), size_t(k));
      const Move m = best_move(t, run, {Source::Kind::COLUMN, c});
      if (m && (!hint || m.score > hint.move.score)) hint = {{Source::Kind::COLUMN, c}, k, m};
    }
  }
  return hint;
}

}  // namespace app::freecell

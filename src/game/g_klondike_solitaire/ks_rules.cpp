/*
 * Plays Klondike on plain ids and positions and keeps no state between calls. A deal passes one
 * deck through three shuffle stages that share a generator, so the same starting order and numbers
 * give the same deal. Moves rest on two tests: pair() for cards already lying together,
 * column_accepts() for a run being placed. find_hint scores its candidates through best_move,
 * while check_state uses the same tests to look for one possible step.
 */
#include "game/g_klondike_solitaire/ks_rules.h"

#include <algorithm>
#include <utility>

#include "game/card/solitaire_rules.h"

namespace app::klondike {

using card::CardId;
using card::Rank;
using card::Suit;

namespace {

Suit suit_of(int value) {
  return card::from_value(value).suit;
}

bool reachable(int position) {
  return std::find(REACHABLE.begin(), REACHABLE.end(), position) != REACHABLE.end();
}

int enabled_length(const std::vector<CardId>& column) {
  return solitaire::enabled_run_length(column, pair);
}

}  // namespace

Deck ordered_deck() {
  Deck d{};
  for (int i = 0; i < CARD_COUNT; ++i) d[size_t(i)] = i + 1;
  return d;
}

bool is_low(int value) {
  const CardId c = card::from_value(value);
  return card::has_face(c.rank) && int(c.rank) <= int(Rank::FOUR);
}

int low_cards_in_reach(const Deck& deck) {
  int n = 0;
  for (int p : REACHABLE) n += is_low(deck[size_t(p)]) ? 1 : 0;
  return n;
}

void fisher_yates(Deck& deck, const Next& next) {
  for (int i = CARD_COUNT - 1; i >= 1; --i) {
    // j runs from 0 to i inclusive, so a card may stay where it is. The loop takes exactly 51
    // numbers from the generator.
    const int j = int(next() % uint64_t(i + 1));
    std::swap(deck[size_t(i)], deck[size_t(j)]);
  }
}

int balance_suits(Deck& deck, const Next& next) {
  int passes = 0;
  while (passes < BALANCE_PASSES) {
    ++passes;
    bool marked = false;
    for (int c = 0; c < DECK_COUNT; ++c) {
      const int start = DECK_START[size_t(c)], size = c + 1, top = start + c;
      std::array<int, 5> count{};
      for (int p = start; p <= top; ++p) ++count[size_t(suit_of(deck[size_t(p)]))];
      for (int s = 1; s <= 4; ++s) {
        // In a column of 5 a suit needs 4 cards to be marked (3 is not above 3.0), in a column of
        // 7 it needs 5. Two suits cannot both hold more than 60%, so the counts need no refresh
        // after the swap below.
        if (!(count[size_t(s)] > 0.6 * size)) continue;
        marked = true;
        for (int t = 0; t < BALANCE_TRIES; ++t) {
          // Partners come from the 28 dealt positions, so this stage leaves the stock as it is.
          // The swap replaces just the column's top card and lowers the suit's count by one at
          // most; after five partners of the same suit the column is left for the next pass.
          const int p = int(next() % STOCK_START);
          if (int(suit_of(deck[size_t(p)])) != s) {
            std::swap(deck[size_t(p)], deck[size_t(top)]);
            break;
          }
        }
      }
    }
    if (!marked) break;
  }
  return passes;
}

int bring_low_cards(Deck& deck, const Next& next) {
  int count = low_cards_in_reach(deck);
  int tries = 0;
  while (count < LOW_CARDS_WANTED && tries < LOW_CARD_TRIES) {
    ++tries;
    const int g = REACHABLE[size_t(next() % REACHABLE.size())];
    int b = int(next() % CARD_COUNT);
    while (reachable(b)) b = int(next() % CARD_COUNT);
    // A swap needs a card that is not low in reach and a low one outside it, so it adds exactly
    // one and the count stays right without a recount. A try without a swap is used up too, so a
    // deal can end with fewer than the wanted three.
    if (!is_low(deck[size_t(g)]) && is_low(deck[size_t(b)])) {
      std::swap(deck[size_t(g)], deck[size_t(b)]);
      ++count;
    }
  }
  return tries;
}

ShuffleStats balanced_shuffle(Deck& deck, const Next& next) {
  ShuffleStats stats;
  fisher_yates(deck, next);
  stats.passes = balance_suits(deck, next);
  stats.low_tries = bring_low_cards(deck, next);
  stats.low_in_reach = low_cards_in_reach(deck);
  return stats;
}

bool pair(const CardId& lower, const CardId& upper) {
  return lower.face_up && upper.face_up && card::has_face(lower.rank) &&
         card::has_face(upper.rank) && int(lower.rank) == int(upper.rank) + 1 &&
         solitaire::other_colour(lower.suit, upper.suit);
}

bool column_accepts(const CardId* top, const CardId& first) {
  if (!top) return first.rank == Rank::KING;
  return card::has_face(top->rank) && card::has_face(first.rank) &&
         int(top->rank) == int(first.rank) + 1 && solitaire::other_colour(top->suit, first.suit);
}

int draggable_count(std::span<const CardId> column, int index) {
  const int n = int(column.size());
  if (index < 0 || index >= n) return 0;
  // The top card is a run of one and lifts before the tests for deeper cards.
  if (index == n - 1) return 1;
  if (!column[size_t(index)].face_up) return 0;
  // The run must hold all the way to the top: in a column of 6, index 3 needs the pairs 3-4 and
  // 4-5 and then gives 3. One broken pair gives 0, not a shorter run.
  for (int i = index; i + 1 < n; ++i)
    if (!pair(column[size_t(i)], column[size_t(i + 1)])) return 0;
  return n - index;
}

bool foundation_accepts(const Table& t, const CardId& c) {
  if (!card::is_suited(c.suit) || !card::has_face(c.rank)) return false;
  // Suits count from 1 and foundations from 0. An empty foundation holds 0, so it takes rank 1,
  // the ace.
  return int(c.rank) == t.foundations[size_t(int(c.suit) - 1)] + 1;
}

Move best_move(const Table& t, std::span<const CardId> run, int from) {
  Move best;
  if (run.empty()) return best;
  if (run.size() == 1 && foundation_accepts(t, run[0]))
    return {TargetKind::FOUNDATION, int(run[0].suit) - 1, FOUNDATION_WEIGHT};
  for (int c = 0; c < DECK_COUNT; ++c) {
    // A run is not offered its own column. With -1 for the waste nothing is skipped.
    if (c == from) continue;
    const auto& column = t.columns[size_t(c)];
    if (!column_accepts(column.empty() ? nullptr : &column.back(), run[0])) continue;
    // A run of 2 on a column with an enabled run of 3 scores 5. The strict comparison below keeps
    // the earlier column when scores are equal.
    const int score = int(run.size()) + enabled_length(column);
    if (!best || score > best.score) best = {TargetKind::COLUMN, c, score};
  }
  return best;
}

Hint find_hint(const Table& t) {
  Hint hint;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    const int enabled = enabled_length(column);
    // Tries the top card alone, then the top two, and so on. When the single card fits its
    // foundation it scores 10000, far above column scores, which just add up cards.
    for (int k = 1; k <= enabled; ++k) {
      const std::span<const CardId> run(column.data() + column.size() - size_t(k), size_t(k));
      const Move m = best_move(t, run, c);
      if (m && (hint.kind == Hint::Kind::NONE || m.score > hint.move.score))
        hint = {Hint::Kind::COLUMN_RUN, c, k, m};
    }
  }
  if (hint.kind != Hint::Kind::NONE) return hint;
  if (t.waste > 0) {
    // Only a column move is suggested for the waste top (a tap still plays it home).
    Table columns_only = t;
    // With 99 as the top rank a foundation would ask for rank 100, which no card has, so best_move
    // goes on to the columns.
    columns_only.foundations.fill(99);
    const Move m = best_move(columns_only, std::span<const CardId>(&t.waste_top, 1), -1);
    if (m) return {Hint::Kind::WASTE, -1, 1, m};
  }
  if (t.stock > 0) return {Hint::Kind::STOCK, -1, 1, {}};
  return hint;
}

State check_state(const Table& t) {
  // This must come before the columns are looked at: on a won table they are empty, and an empty
  // column answers GOES_ON.
  if (std::all_of(t.foundations.begin(), t.foundations.end(), [](int r) { return r >= 13; }))
    return State::WON;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    if (column.empty()) return State::GOES_ON;
    if (foundation_accepts(t, column.back())) return State::GOES_ON;
    const int enabled = enabled_length(column);
    // Goes down from the top through the enabled run, since each of its cards could head a move to
    // another column.
    for (int k = 0; k < enabled; ++k) {
      const CardId& card = column[column.size() - 1 - size_t(k)];
      for (int o = 0; o < DECK_COUNT; ++o) {
        if (o == c) continue;
        const auto& other = t.columns[size_t(o)];
        if (column_accepts(other.empty() ? nullptr : &other.back(), card)) return State::GOES_ON;
      }
    }
  }
  // Cards in the stock or waste keep the game going whether or not they fit anywhere, so LOST
  // needs both to be empty.
  if (t.stock > 0 || t.waste > 0) return State::GOES_ON;
  return State::LOST;
}

}  // namespace app::klondike

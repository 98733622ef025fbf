/*
 * Decides what Spider allows and which move is best, working on card ids alone. has_move and
 * find_hint walk the enabled run at the top of each column, while best_move takes any run that
 * draggable_count lets go. Suits matter for enabled and completed runs and for the score, but not
 * for lifting or placing.
 */
#include "game/g_spider_solitaire/ss_rules.h"

#include "game/card/solitaire_rules.h"

namespace app::spider {

using card::CardId;
using card::Rank;
using card::Suit;

namespace {

int rank_of(const CardId& c) {
  // The value lies far from the real ranks, so a card without a face is never one above or one
  // below another card.
  return card::has_face(c.rank) ? int(c.rank) : -100;
}

bool one_above(const CardId& upper_rank, const CardId& lower_rank) {
  return rank_of(upper_rank) == rank_of(lower_rank) + 1;
}

}  // namespace

std::array<Suit, PILE_COUNT> suit_sets(int difficulty) {
  constexpr Suit S = Suit::SPADES, H = Suit::HEARTS, C = Suit::CLUBS, D = Suit::DIAMONDS;
  switch (difficulty) {
    case 0:
      return {S, S, S, S, S, S, S, S};
    case 2:
      return {S, S, H, H, C, C, D, D};
    // Moderate and any value other than 0 and 2 play with two suits.
    default:
      return {S, S, S, S, C, C, C, C};
  }
}

std::vector<int> ordered_values(int difficulty) {
  std::vector<int> out;
  out.reserve(CARD_COUNT);
  for (Suit s : suit_sets(difficulty))
    for (int r = 1; r <= RUN_LENGTH; ++r) out.push_back(card::to_value({s, Rank(r), true}));
  return out;
}

float stock_button_height(int count) {
  if (count <= 0) return 0;
  // One step for each further started group of ten: 50 cards give 96 + 4 * 12 = 144, and 10 or
  // fewer give 96.
  return CARD_HEIGHT + float((count - 1) / DEAL_AMOUNT) * STOCK_SEPARATION;
}

bool pair(const CardId& lower, const CardId& upper) {
  return lower.face_up && upper.face_up && card::is_suited(lower.suit) &&
         lower.suit == upper.suit && one_above(lower, upper);
}

bool column_accepts(const CardId* top, const CardId& first) {
  if (!top) return true;
  return card::has_face(first.rank) && one_above(*top, first);
}

int draggable_count(std::span<const CardId> column, int index) {
  const int n = int(column.size());
  if (index < 0 || index >= n || !column[size_t(index)].face_up) return 0;
  for (int i = index; i + 1 < n; ++i) {
    const CardId& next = column[size_t(i + 1)];
    // One break above the pressed card refuses the whole lift: in 9, 8, 5 a press on the 9 gives
    // 0, not 2.
    if (!next.face_up || !one_above(column[size_t(i)], next)) return 0;
  }
  return n - index;
}

bool has_completed_run(std::span<const CardId> column) {
  const size_t n = column.size();
  if (n < size_t(RUN_LENGTH)) return false;
  const CardId& ace = column[n - 1];
  if (ace.rank != Rank::ACE || !card::is_suited(ace.suit)) return false;
  // Twelve steps of one rank up from the ace end at the king, so the king needs no test of its
  // own.
  for (size_t k = 1; k < size_t(RUN_LENGTH); ++k) {
    const CardId& c = column[n - 1 - k];
    if (c.suit != ace.suit || !one_above(c, column[n - k])) return false;
  }
  return true;
}

int enabled_length(std::span<const CardId> column) {
  return solitaire::enabled_run_length(column, pair);
}

bool has_move(const Table& t) {
  if (t.stock > 0) return true;
  // Returning here also guarantees that each column has a card when back() is called below.
  for (const auto& column : t.columns)
    if (column.empty()) return true;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    const int enabled = enabled_length(column);
    for (int k = 0; k < enabled; ++k) {
      const CardId& moved = column[column.size() - 1 - size_t(k)];
      if (!moved.face_up) break;
      for (int o = 0; o < DECK_COUNT; ++o)
        if (o != c && one_above(t.columns[size_t(o)].back(), moved)) return true;
    }
  }
  return false;
}

Move best_move(const Table& t, int from, int index) {
  Move best;
  if (from < 0 || from >= DECK_COUNT) return best;
  const auto& source = t.columns[size_t(from)];
  const int count = draggable_count(source, index);
  if (count == 0) return best;
  const CardId& first = source[size_t(index)];
  for (int c = 0; c < DECK_COUNT; ++c) {
    if (c == from) continue;
    const auto& target = t.columns[size_t(c)];
    if (!column_accepts(target.empty() ? nullptr : &target.back(), first)) continue;
    // An empty column scores 1, less than the 2 or more of any column whose top fits.
    int score = 1;
    if (!target.empty()) {
      score = 0;
      const CardId* lower = &first;
      for (size_t k = target.size(); k-- > 0;) {
        const CardId& upper = target[k];
        if (!one_above(upper, *lower)) break;
        // A 7 of hearts on 9, 8 of spades scores 2 for the 8 and 10 for the 9 on the 8, 12 in all.
        score += upper.suit == lower->suit ? 10 : 2;
        lower = &upper;
      }
    }
    if (!best || score > best.score) {
      best.to = c;
      best.score = score;
    }
  }
  // With no target the move keeps its defaults, so it tests false.
  if (!best) return best;
  best.from = from;
  best.index = index;
  best.count = count;
  best.from_flipped = index > 0 && !source[size_t(index - 1)].face_up;
  return best;
}

Move find_hint(const Table& t) {
  Move hint;
  for (int c = 0; c < DECK_COUNT; ++c) {
    const auto& column = t.columns[size_t(c)];
    const int enabled = enabled_length(column);
    for (int k = 0; k < enabled; ++k) {
      const int index = int(column.size()) - 1 - k;
      if (!column[size_t(index)].face_up) break;
      const Move m = best_move(t, c, index);
      if (m && (!hint || m.score > hint.score)) hint = m;
    }
  }
  return hint;
}

}  // namespace app::spider

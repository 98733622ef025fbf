#pragma once
// A playing card's suit and rank, and the signed whole number that the saved games store for a
// card: 0 for a card without a face, 53 and 54 for the jokers, else (suit - 1) * 13 + rank,
// negated while the card lies face down. Pure, so the encoding is tested without a window.
#include <cstdlib>

namespace app::card {

enum class Suit : int { NONE = 0, SPADES = 1, HEARTS = 2, CLUBS = 3, DIAMONDS = 4 };

enum class Rank : int {
  BACK = 0,
  ACE = 1,
  TWO,
  THREE,
  FOUR,
  FIVE,
  SIX,
  SEVEN,
  EIGHT,
  NINE,
  TEN,
  JACK,
  QUEEN,
  KING,
  JOKER_BLACK = 14,
  JOKER_RED = 15,
};

constexpr int JOKER_BLACK_VALUE = 53;
constexpr int JOKER_RED_VALUE = 54;

constexpr bool is_suited(Suit s) {
  return s >= Suit::SPADES && s <= Suit::DIAMONDS;
}
constexpr bool has_face(Rank r) {
  return r >= Rank::ACE && r <= Rank::KING;
}

struct CardId {
  Suit suit = Suit::NONE;
  Rank rank = Rank::BACK;
  bool face_up = true;
  bool operator==(const CardId&) const = default;
};

constexpr int to_value(const CardId& c) {
  int v = 0;
  if (c.rank == Rank::BACK)
    return 0;
  else if (c.rank == Rank::JOKER_BLACK)
    v = JOKER_BLACK_VALUE;
  else if (c.rank == Rank::JOKER_RED)
    v = JOKER_RED_VALUE;
  else
    v = (int(c.suit) - 1) * 13 + int(c.rank);
  return c.face_up ? v : -v;
}

// The inverse of to_value for -54 to 54; other values are read by their magnitude modulo the
// same rule, so they still give some card of the deck rather than garbage.
constexpr CardId from_value(int v) {
  CardId c;
  c.face_up = v >= 0;
  const int a = v < 0 ? -v : v;
  if (a == 0) return {Suit::NONE, Rank::BACK, true};
  if (a == JOKER_BLACK_VALUE) {
    c.rank = Rank::JOKER_BLACK;
  } else if (a == JOKER_RED_VALUE) {
    c.rank = Rank::JOKER_RED;
  } else {
    const int k = (a - 1) % 52;
    c.suit = Suit(k / 13 + 1);
    c.rank = Rank(k % 13 + 1);
  }
  return c;
}

// The enumeration names, for node names and logs.
const char* suit_name(Suit s);
const char* rank_name(Rank r);

}  // namespace app::card

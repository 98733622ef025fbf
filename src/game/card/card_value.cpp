/*
 * Gives the fixed names of suits and ranks, falling back to NONE and BACK for numbers outside the
 * enumerations.
 */
#include "game/card/card_value.h"

namespace app::card {

const char* suit_name(Suit s) {
  switch (s) {
    case Suit::NONE:
      return "NONE";
    case Suit::SPADES:
      return "SPADES";
    case Suit::HEARTS:
      return "HEARTS";
    case Suit::CLUBS:
      return "CLUBS";
    case Suit::DIAMONDS:
      return "DIAMONDS";
  }
  return "NONE";
}

const char* rank_name(Rank r) {
  // Indexed by the rank's number, 0 to 15, so the order must follow Rank.
  static constexpr const char* kNames[] = {
      "BACK",  "ACE",  "TWO", "THREE", "FOUR",  "FIVE", "SIX",         "SEVEN",
      "EIGHT", "NINE", "TEN", "JACK",  "QUEEN", "KING", "JOKER_BLACK", "JOKER_RED"};
  const int i = int(r);
  return i >= 0 && i < 16 ? kNames[i] : "BACK";
}

}  // namespace app::card

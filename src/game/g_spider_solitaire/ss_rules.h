#pragma once
// Spider's rules without nodes: the suit sets of each difficulty, the run rule of its columns,
// which runs a column lifts and takes, completed runs, whether a move remains, the best move for
// a tap or a hint, and the stock's button height. The board builds a Table from its holders and
// asks these.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/card/card_value.h"

namespace app::spider {

constexpr int CARD_COUNT = 104;
constexpr int DECK_COUNT = 10;
constexpr int PILE_COUNT = 8;
constexpr int RUN_LENGTH = 13;
constexpr int DEAL_AMOUNT = 10;
constexpr std::array<int, DECK_COUNT> DECK_INIT_LENGTH{6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
constexpr int COMPLETE_DECK_SCORE = 100;
constexpr int MOVE_PENALTY = 1;
constexpr float STOCK_SEPARATION = 12;
constexpr float CARD_HEIGHT = 96;

// The eight suit sets (ace to king each) of a difficulty value (0 easy, 1 moderate, 2 hard).
std::array<card::Suit, PILE_COUNT> suit_sets(int difficulty);
// The 104 face-up values of the sets in order (set 0 ace to king, then set 1, ...).
std::vector<int> ordered_values(int difficulty);
// The stock button's height for `count` cards; 0 means hidden (an empty stock).
float stock_button_height(int count);

// `lower` may lie directly under `upper` in a movable run: both face up, one rank higher, the
// same suit.
bool pair(const card::CardId& lower, const card::CardId& upper);
// Whether a column with this top card (none when empty) takes a run headed by `first`: any cards
// on an empty column, else a top one rank above of any suit.
bool column_accepts(const card::CardId* top, const card::CardId& first);
// The number of cards (from `index` up) a press on card `index` lifts: 0 unless the card is face
// up and each card above it is face up and one rank lower than the one before.
int draggable_count(std::span<const card::CardId> column, int index);
// Whether the column ends in ace to king of one suit (face state not examined).
bool has_completed_run(std::span<const card::CardId> column);

struct Table {
  std::array<std::vector<card::CardId>, DECK_COUNT> columns;
  int stock = 0;
};
int enabled_length(std::span<const card::CardId> column);
// Whether any move remains: a stock card, an empty column, or a card of an enabled run that
// another column's top takes.
bool has_move(const Table& t);

struct Move {
  int from = -1;
  int to = -1;
  int index = -1;  // the moved run starts at this card of `from`
  int count = 0;
  int score = 0;
  bool from_flipped = false;  // the card just beneath the run is face down
  explicit operator bool() const { return to >= 0; }
};
// The best target column for the run lifted at card `index` of column `from`: 1 for an empty
// column, else the walk down the target from (its top, the moved card) while one rank apart, +10
// for the same suit and +2 otherwise; the first column on a tie.
Move best_move(const Table& t, int from, int index);
// The best move of any enabled face-up card, columns in order and from the top card down; a later
// move wins only with a strictly higher score. None when no card fits anywhere.
Move find_hint(const Table& t);

}  // namespace app::spider

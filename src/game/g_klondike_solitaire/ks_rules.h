#pragma once
// Klondike's rules without nodes: the balanced shuffle of a deal, the run rule of its columns,
// which runs a column lifts and takes, the best move for a tap or a hint, and whether the game is
// won, lost or goes on. The board builds a Table from its holders and asks these.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "game/card/card_value.h"
#include "game/card/solitaire_rules.h"

namespace app::klondike {

constexpr int CARD_COUNT = 52;
constexpr int DECK_COUNT = 7;
constexpr int PILE_COUNT = 4;
constexpr int STOCK_START = 28;
constexpr std::array<int, DECK_COUNT> DECK_START{0, 1, 3, 6, 10, 15, 21};
// The column tops of the deal and the stock's three bottom cards (reached after its first pass).
constexpr std::array<int, 10> REACHABLE{0, 2, 5, 9, 14, 20, 27, 28, 29, 30};
constexpr int LOW_CARDS_WANTED = 3;
constexpr int BALANCE_PASSES = 10;
constexpr int BALANCE_TRIES = 5;
constexpr int LOW_CARD_TRIES = 20;
constexpr int FOUNDATION_WEIGHT = 10000;

// The generator's next whole number ("random mod n" is next() % n).
using Next = std::function<uint64_t()>;
// Card values (1 to 52, face up) by position of the shuffled list.
using Deck = std::array<int, CARD_COUNT>;

// Spades ace to king, then hearts, clubs, diamonds: values 1 to 52.
Deck ordered_deck();
bool is_low(int value);
int low_cards_in_reach(const Deck& deck);

// Stage 1, Fisher–Yates from the top.
void fisher_yates(Deck& deck, const Next& next);
// Stage 2; returns the passes run (a pass that marks nothing ends it).
int balance_suits(Deck& deck, const Next& next);
// Stage 3; returns the tries made (0 when enough low cards were already in reach).
int bring_low_cards(Deck& deck, const Next& next);
struct ShuffleStats {
  int passes = 0;
  int low_tries = 0;
  int low_in_reach = 0;  // after the shuffle
};
// The three stages on one generator.
ShuffleStats balanced_shuffle(Deck& deck, const Next& next);

// `lower` may lie directly under `upper` in a movable run: both face up, one rank higher, the
// other colour.
bool pair(const card::CardId& lower, const card::CardId& upper);
// Whether a column with this top card (none when empty) takes a run headed by `first`.
bool column_accepts(const card::CardId* top, const card::CardId& first);
// The number of cards (from `index` up) a press on card `index` of a column lifts: 0 when it
// lifts nothing.
int draggable_count(std::span<const card::CardId> column, int index);

// The table as the rules see it.
struct Table {
  std::array<std::vector<card::CardId>, DECK_COUNT> columns;
  std::array<int, PILE_COUNT> foundations{};  // top rank, 0 empty (spades, hearts, clubs, diamonds)
  int stock = 0;
  int waste = 0;
  card::CardId waste_top;
};
bool foundation_accepts(const Table& t, const card::CardId& c);

// A column or a foundation.
using solitaire::Move;
using solitaire::TargetKind;
// The best target for a run (bottom first) taken from column `from` (-1: the waste): a single card
// goes to its foundation when it fits; else the column whose run length plus its own enabled-run
// length is highest, the first on a tie.
Move best_move(const Table& t, std::span<const card::CardId> run, int from);

struct Hint {
  enum class Kind { NONE, COLUMN_RUN, WASTE, STOCK } kind = Kind::NONE;
  int column = -1;  // COLUMN_RUN: the column
  int count = 0;    // COLUMN_RUN: cards from the top
  Move move;
};
// The best column move; else the waste top when a column takes it; else a draw.
Hint find_hint(const Table& t);

using solitaire::State;
State check_state(const Table& t);

}  // namespace app::klondike

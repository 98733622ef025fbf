#pragma once
// The rules the three solitaires share, without nodes: the final score's time bonus, the coin
// reward, when a record is raised, the time text, which cards of a column are enabled, the
// choice of a drop target by overlap, the move a game's rules propose for a tapped run, and the
// state of a table.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/core/math.h"
#include "game/card/card_value.h"

namespace app::solitaire {

// A game's reward and time tables (per difficulty value 0 easy, 1 moderate, 2 hard).
struct Tables {
  std::array<double, 3> min_time{};
  std::array<double, 3> max_time{};
  int64_t score_per_unit = 100;  // the final score's whole units that earn coins
  int64_t coins_per_unit = 5;
  int64_t multiplier_tenths = 5;  // the difficulty multiplier in tenths (0.5 → 5)
};

// board × (1 + m), m = (max − time) / (max − min) clamped to 0 … 1, cut towards zero.
int64_t final_score(int64_t board_score, double time, const Tables& tables, int difficulty);
// whole units × coins × (1 + difficulty × multiplier), in integers so 0.2 and 0.5 are exact.
int64_t reward_coins(int64_t final_score, const Tables& tables, int difficulty);
// Only a win strictly above the best raises the record.
bool raises_record(bool won, int64_t final_score, double best);
// "%02d:%02d" of whole minutes (not capped) and seconds.
std::string time_text(double seconds);

// Whether `lower` may lie directly under `upper` in a movable run (the game's run rule).
using PairRule = std::function<bool(const card::CardId& lower, const card::CardId& upper)>;
// Black (spades, clubs) against red (hearts, diamonds); NONE pairs with nothing.
bool other_colour(card::Suit a, card::Suit b);
// How many cards at the top of a column (given bottom to top) form the enabled run: the top card,
// then each next one down while it pairs with the card above it.
int enabled_run_length(std::span<const card::CardId> cards, const PairRule& rule);

// The candidates of a row of places with `count` places from `first_x` every `spacing`: the
// places floor(r) and ceil(r) of r = (x − first_x) / spacing that exist (one when equal).
struct Candidates {
  int left = -1;
  int right = -1;
};
Candidates candidates(float x, float first_x, float spacing, int count);
float overlap_area(const engine::Rect2& a, const engine::Rect2& b);

// The winner of one row (index, area): the larger area, the left one on a tie; none for 0.
struct Pick {
  int index = -1;
  float area = 0;
  explicit operator bool() const { return index >= 0; }
};
Pick pick(const Pick& left, const Pick& right);
// Kinds of drop targets in order of precedence: a later kind wins only with a strictly larger
// area.
enum class TargetKind { NONE, COLUMN, FOUNDATION, CELL };
struct Target {
  TargetKind kind = TargetKind::COLUMN;
  int index = -1;
};
std::optional<Target> choose_target(const Pick& column, const Pick& foundation, const Pick& cell);

// A move the rules propose for a run: its target and its weight (the higher the better).
struct Move {
  TargetKind kind = TargetKind::NONE;
  int index = -1;
  int score = 0;
  explicit operator bool() const { return kind != TargetKind::NONE; }
};

// A table goes on, is won, or is lost (no move is left).
enum class State { GOES_ON, WON, LOST };

}  // namespace app::solitaire

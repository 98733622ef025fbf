#pragma once
// The Switch toy without nodes: the counter of every switch-on as base-1000 groups (lowest
// first), its text with a space between groups of three digits, its careful reading from the
// record, and the freebie draw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/variant.h"

namespace app::switch_toy {

using Counter = std::vector<int>;

inline constexpr int GROUP = 1000;

// One more: groups at 999 roll over to 0, and a new highest group 1 follows a full roll-over.
void add_one(Counter& counter);
// "0" for no groups; the highest group plainly, then every lower one as three digits, with
// single spaces between: [5, 3] is "3 005".
std::string text(const Counter& counter);

// The counter a record entry holds. An entry that is no number reads 0, entries are clamped to
// 0..999, zero groups above the highest non-zero one are dropped (one stays), and anything but a
// non-empty list reads [0]. `damaged` (when given) tells whether any of that was needed.
Counter read(const engine::Variant& stored, bool* damaged = nullptr);
engine::Array to_array(const Counter& counter);

enum class Freebie { NONE = 0, TICKET = 1, COIN = 2, CARD = 3 };
inline const std::vector<double> DEFAULT_PROBABILITIES = {0.75, 0.01, 0.235, 0.005};
// The entry `v` (uniform in [0, 1)) falls in, each chance taken in order and subtracted from v
// when v is not below it; nothing when v passes them all.
Freebie draw(const std::vector<double>& probabilities, double v);

}  // namespace app::switch_toy

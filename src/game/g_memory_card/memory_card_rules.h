#pragma once
// The rules of Memory Card without nodes: the faces, the grid of each difficulty, the shuffled
// pairs, the final score's time factor, the reward and the record.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/util/random.h"

namespace app::memory_card {

// The card faces, in order; the sun, the snowflake and the joystick carry the emoji
// presentation selector.
inline constexpr std::array<std::string_view, 50> EMOJI_POOL = {
    "🍎", "🍊",    "🍋",       "🍇", "🍓", "🍉",    "🍒", "🥝",    "🍑", "🍐",           //
    "🌸", "🌺",    "🌻",       "🌷", "🌹", "🪻", "🌼", "💐",       "🌵", "🌲",           //
    "⭐", "🌙",    "☀\uFE0F", "⚡", "🔥", "💧",    "🌈", "❄\uFE0F", "🌊", "🎈",           //
    "🎀", "🎁",    "🎉",       "🎊", "🏆", "🥇", "🎯", "🎲",       "🎮", "🕹\uFE0F",  //
    "👾", "🤖", "👻",       "👽", "🎃", "🦄", "🐱", "🐶",       "🐰", "🦊"};

// Per difficulty value (0 easy, 1 moderate, 2 hard; others read as moderate).
int grid_size(int difficulty);
double max_time(int difficulty);
double min_time(int difficulty);
double diff_multiplier(int difficulty);
int font_size(int difficulty);

// The face of a pair number: the pool's entry at the number modulo 50.
std::string_view emoji_for(int card_type);
// 0, 0, 1, 1, …, n²/2 − 1 twice each, shuffled from the last position down (j = a draw modulo
// i + 1).
std::vector<int> shuffled_pairs(int n, engine::Random& random);

// (max − elapsed) / (max − min), within 0 to 1.
double time_factor(int difficulty, double elapsed);
// floor(pairs × 100 × time factor × multiplier).
int64_t final_score(int pairs, int difficulty, double elapsed);
// The running score after an attempt: one point off (never below 0), 100 on for a match.
int64_t after_attempt(int64_t score, bool matched);

struct Reward {
  int64_t coins = 0;
  int64_t pulls = 0;
};
Reward reward(int64_t score, int difficulty);

engine::Dictionary default_record();

}  // namespace app::memory_card

/*
 * Rates a finished game against the move and time targets of its difficulty, then turns the score
 * into coins and a tcg amount.
 */
#include "game/g_arrow/arrow_score.h"

#include <algorithm>
#include <cmath>

namespace app {

const ArrowScore::Targets& ArrowScore::targets(const engine::Ref<Difficulty>& difficulty) {
  static const Targets kEasy{12, 90, 1.0, 0};
  static const Targets kModerate{24, 180, 1.25, 0};
  static const Targets kHard{40, 300, 1.5, 1};
  if (difficulty == Difficulty::EASY) return kEasy;
  if (difficulty == Difficulty::HARD) return kHard;
  // Also serves a null difficulty or one that is neither easy nor hard.
  return kModerate;
}

int ArrowScore::calculate(const engine::Ref<Difficulty>& difficulty, int64_t moves,
                          double time_seconds) {
  const Targets& t = targets(difficulty);
  // Meeting the target gives the full share and beating it adds nothing; the floor of 1 avoids
  // dividing by zero. On moderate, 48 moves in 180 s give 65 * 0.5 + 35 * 1 = 67.5, which rounds
  // to 68.
  const double move_efficiency = std::min(1.0, t.moves / double(std::max<int64_t>(moves, 1)));
  const double time_efficiency =
      std::min(1.0, t.time / (std::isnan(time_seconds) ? 1.0 : std::max(time_seconds, 1.0)));
  // Weights as whole points, so the halves (67.5, 82.5) are exact and round up.
  const double score = 65.0 * move_efficiency + 35.0 * time_efficiency;
  return std::clamp(int(std::round(score)), 0, MAX_SCORE);
}

int64_t ArrowScore::reward_coins(int score, const engine::Ref<Difficulty>& difficulty) {
  const int base = score >= 90 ? 60 : score >= 70 ? 40 : score >= 40 ? 25 : 10;
  // Fractions are dropped: a score of 50 on moderate pays 25 * 1.25 = 31.25, so 31 coins.
  return int64_t(std::floor(base * targets(difficulty).coin_multiplier));
}

engine::Dictionary ArrowScore::get_reward(int score, const engine::Ref<Difficulty>& difficulty) {
  return engine::Dictionary{{"coin", reward_coins(score, difficulty)},
                            {"tcg", targets(difficulty).tcg}};
}

}  // namespace app

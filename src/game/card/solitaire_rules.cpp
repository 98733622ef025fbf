/*
 * Stateless arithmetic and choices shared by the solitaires, working only on the values passed in.
 * Scoring runs in two steps: the board score gains its time bonus, and that final score is then
 * cut into coin units. For a drop, candidates narrows a row to at most two indices, overlap_area
 * measures a rectangle against a place, pick reduces a row to one winner, and choose_target
 * compares the winners of three rows. An index of -1 means "none" throughout.
 */
#include "game/card/solitaire_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app::solitaire {

namespace {
int clamp_difficulty(int d) {
  return std::clamp(d, 0, 2);
}
}  // namespace

int64_t final_score(int64_t board_score, double time, const Tables& tables, int difficulty) {
  const int d = clamp_difficulty(difficulty);
  const double lo = tables.min_time[size_t(d)], hi = tables.max_time[size_t(d)];
  // With limits 100 and 300, a time of 150 gives m = 0.75, so a board score of 1000 becomes 1750.
  // Limits that are equal or reversed grant the full bonus instead of dividing by zero.
  double m = hi > lo ? (hi - time) / (hi - lo) : 1.0;
  // NaN would pass through clamp unchanged and make the integer cast undefined.
  if (!std::isfinite(m)) m = 0;
  m = std::clamp(m, 0.0, 1.0);
  return int64_t(std::trunc(double(board_score) * (1 + m)));
}

int64_t reward_coins(int64_t final_score, const Tables& tables, int difficulty) {
  if (tables.score_per_unit <= 0) return 0;
  const int64_t units = final_score / tables.score_per_unit;  // cut towards zero
  // Dividing by 10 comes last to keep the tenths: 17 units at 5 coins with 5 tenths on moderate
  // give 17 * 5 * 15 / 10 = 127.
  return units * tables.coins_per_unit *
         (10 + int64_t(clamp_difficulty(difficulty)) * tables.multiplier_tenths) / 10;
}

bool raises_record(bool won, int64_t final_score, double best) {
  return won && double(final_score) > best;
}

std::string time_text(double seconds) {
  // NaN, infinite and negative times show as 00:00; 3725.9 shows as 62:05.
  const long long whole = seconds > 0 && std::isfinite(seconds) ? (long long)seconds : 0;
  char text[32];
  std::snprintf(text, sizeof(text), "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

bool other_colour(card::Suit a, card::Suit b) {
  if (!card::is_suited(a) || !card::is_suited(b)) return false;
  auto red = [](card::Suit s) { return s == card::Suit::HEARTS || s == card::Suit::DIAMONDS; };
  return red(a) != red(b);
}

int enabled_run_length(std::span<const card::CardId> cards, const PairRule& rule) {
  if (cards.empty()) return 0;
  int n = 1;
  for (size_t i = cards.size() - 1; i > 0; --i) {
    if (!rule || !rule(cards[i - 1], cards[i])) break;
    ++n;
  }
  return n;
}

Candidates candidates(float x, float first_x, float spacing, int count) {
  Candidates c;
  if (count <= 0 || !(spacing > 0)) return c;
  const float r = (x - first_x) / spacing;
  if (!std::isfinite(r)) return c;
  const int lo = int(std::floor(r)), hi = int(std::ceil(r));
  if (lo >= 0 && lo < count) c.left = lo;
  if (hi != lo && hi >= 0 && hi < count) c.right = hi;
  // A lone candidate ends up in left: r = -0.4 finds only place 0, as right, and the swap moves
  // it.
  if (c.left < 0) std::swap(c.left, c.right);
  return c;
}

float overlap_area(const engine::Rect2& a, const engine::Rect2& b) {
  const float w = std::min(a.end().x, b.end().x) - std::max(a.position.x, b.position.x);
  const float h = std::min(a.end().y, b.end().y) - std::max(a.position.y, b.position.y);
  // Both sides are tested because two negative extents would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

Pick pick(const Pick& left, const Pick& right) {
  Pick best;
  for (const Pick& p : {left, right})
    if (p.index >= 0 && p.area > 0 && p.area > best.area) best = p;
  return best;
}

std::optional<Target> choose_target(const Pick& column, const Pick& foundation, const Pick& cell) {
  std::optional<Target> best;
  float area = 0;
  auto consider = [&](const Pick& p, TargetKind kind) {
    // Starting from area 0, the strict comparison drops targets that are not overlapped and keeps
    // the earlier kind on a tie.
    if (p.index >= 0 && p.area > area) {
      area = p.area;
      best = Target{kind, p.index};
    }
  };
  consider(column, TargetKind::COLUMN);
  consider(foundation, TargetKind::FOUNDATION);
  consider(cell, TargetKind::CELL);
  return best;
}

}  // namespace app::solitaire

/*
 * Tallies judgements and recomputes the whole score from the tallies after each one, so rounding
 * never builds up from hit to hit. The same 0 to 10000 scale then drives the grade, through a
 * table of floors, and the coins, through a curve. The per-song bests live in a loosely typed
 * dictionary, where -1 stands for no result and passes through the rater as NONE.
 */
#include "game/g_zivazid/zivazid_score.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/g_zivazid/zivazid_script.h"

namespace app {

double ZivazidScoreManager::accuracy_multiplier(Accuracy accuracy) {
  switch (accuracy) {
    case ZivazidTiming::PERFECT:
      return 1.0;
    case ZivazidTiming::GOOD:
      return 0.5;
    default:
      return 0.0;
  }
}

// A null chart counts as 0 notes, which the other constructor raises to 1, so the division in
// process_hit never meets a zero.
ZivazidScoreManager::ZivazidScoreManager(const ZivazidScript* chart)
    : ZivazidScoreManager(chart ? int64_t(chart->notes.size()) : 0) {}

ZivazidScoreManager::ZivazidScoreManager(int64_t note_count)
    : _note_count(std::max<int64_t>(1, note_count)) {}

int64_t ZivazidScoreManager::hits(Accuracy accuracy) const {
  switch (accuracy) {
    case ZivazidTiming::PERFECT:
      return _perfect;
    case ZivazidTiming::GOOD:
      return _good;
    case ZivazidTiming::MISSED:
      return _missed;
    default:
      return 0;
  }
}

// With 4 notes judged PERFECT, GOOD, MISSED so far, the accuracy part is 1.5 / 4 × 9000 = 3375 and
// the combo part 2 / 4 × 1000 = 500, so the score is 3875.
void ZivazidScoreManager::process_hit(Accuracy accuracy) {
  if (accuracy == ZivazidTiming::PERFECT || accuracy == ZivazidTiming::GOOD) {
    ++(accuracy == ZivazidTiming::PERFECT ? _perfect : _good);
    ++combo;
  } else {
    // Whatever is neither PERFECT nor GOOD lands here, NA included, and breaks the run.
    ++_missed;
    combo = 0;
  }
  max_combo = std::max(max_combo, combo);
  // Sent before the score is recomputed, so a handler that runs at once still reads the previous
  // score.
  combo_updated.emit(combo);

  const double n = double(_note_count);
  const double accuracy_part = (double(_perfect) * accuracy_multiplier(ZivazidTiming::PERFECT) +
                                double(_good) * accuracy_multiplier(ZivazidTiming::GOOD)) /
                               n * (ACCURACY_WEIGHT * double(MAX_SCORE));
  const double combo_part = double(max_combo) / n * (COMBO_WEIGHT * double(MAX_SCORE));
  score = std::min<int64_t>(MAX_SCORE, int64_t(std::llround(accuracy_part + combo_part)));
  score_updated.emit(score);
}

ZivazidScoreRater::Rating ZivazidScoreRater::rate(int64_t score) {
  // Floors must stay in descending order because the first match wins: 9499 misses 9500 and gets
  // S. A negative score matches no row and falls through to NONE, while 0 is already an F.
  static constexpr std::pair<int64_t, Rating> kTable[] = {
      {10000, SSS}, {9500, SS}, {9000, S}, {8000, A}, {7000, B}, {6000, C}, {5000, D}, {0, F},
  };
  for (const auto& [floor, rating] : kTable)
    if (score >= floor) return rating;
  return NONE;
}

const char* ZivazidScoreRater::name(Rating rating) {
  // Indexed by the enum's value, so the order here must follow Rating.
  static constexpr const char* kNames[] = {"NONE", "SSS", "SS", "S", "A", "B", "C", "D", "F"};
  const int i = int(rating);
  return i >= 0 && i <= int(F) ? kNames[i] : "NONE";
}

namespace zivazid_record {

bool has_member(const engine::Dictionary& record, const std::string& id) {
  return record.has(id);
}

Bests read(const engine::Dictionary& record, const std::string& id) {
  Bests bests{-1, -1, -1};
  const engine::Variant member = record.get(id);
  if (!member.is_array()) return bests;
  const engine::Array a = member.as_array();
  // Entries beyond the third are ignored, and slots that a shorter array does not reach keep their
  // -1. The finite test has to come before the clamp, which would let a NaN through, and the clamp
  // before the rounding, so that a huge number still fits an int64_t.
  for (size_t i = 0; i < bests.size() && i < a.size(); ++i)
    if (a[i].is_number() && std::isfinite(a[i].as_float()))
      bests[i] = int64_t(std::llround(std::clamp(a[i].as_float(), -1.0, 1e15)));
  return bests;
}

void write(engine::Dictionary& record, const std::string& id, const Bests& bests) {
  record[id] = engine::Array{bests[0], bests[1], bests[2]};
}

std::string grades_text(const engine::Dictionary& record, const std::string& id) {
  std::string text;
  for (int64_t best : read(record, id)) {
    // Each pass adds at least one character, so empty text marks the first grade. Bests of 9600,
    // -1 and 7200 give "SS / _ / B".
    if (!text.empty()) text += " / ";
    const ZivazidScoreRater::Rating r = ZivazidScoreRater::rate(best);
    text += r == ZivazidScoreRater::NONE ? "_" : ZivazidScoreRater::name(r);
  }
  return text;
}

}  // namespace zivazid_record

namespace zivazid_reward {

engine::Ref<engine::Curve> default_coins_curve() {
  auto curve = engine::make_ref<engine::Curve>();
  using M = engine::Curve::TangentMode;
  for (engine::Vector2 p :
       {engine::Vector2{0, 0}, {0.5f, 0.2f}, {0.8f, 0.55f}, {0.9f, 0.75f}, {1, 1}})
    curve->add_point(p, 0, 0, M::kLinear, M::kLinear);
  return curve;
}

int64_t coins(int64_t score, double base_coins, const engine::Curve& curve, double multiplier) {
  const double fraction =
      std::clamp(double(score) / double(ZivazidScoreManager::MAX_SCORE), 0.0, 1.0);
  const double c = double(curve.sample(float(fraction)));
  // A hair of slack so a factor of exactly 1 read back as 0.99999994 still pays in full.
  return std::max<int64_t>(0, int64_t(std::floor(base_coins * c * multiplier + 1e-6)));
}

}  // namespace zivazid_reward

}  // namespace app

#pragma once
// Scoring of one played chart, its grade, the per-song record and the reward.
//
// The score: (PERFECT + GOOD / 2) / notes × 9000 + longest run / notes × 1000, rounded half away
// from zero and capped at 10000, always over all the chart's notes, so it rises from 0 as the
// song goes on.
//
// The record (records/g_zivazid.json): one member per started song, keyed by its music id, with
// the three bests for easy, moderate and hard, -1 where none. Only top-level keys are merged
// when records load, so a member is read defensively: any missing or non-numeric entry reads -1.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/render/curve.h"
#include "game/g_zivazid/zivazid_timing.h"

namespace app {

class ZivazidScript;

class ZivazidScoreManager {
 public:
  using Accuracy = ZivazidTiming::Accuracy;

  static constexpr int64_t MAX_SCORE = 10000;
  static constexpr double ACCURACY_WEIGHT = 0.9;
  static constexpr double COMBO_WEIGHT = 0.1;
  static double accuracy_multiplier(Accuracy accuracy);

  // A counter for a chart's notes (at least one, so an empty chart scores 0).
  explicit ZivazidScoreManager(const ZivazidScript* chart);
  explicit ZivazidScoreManager(int64_t note_count);

  void process_hit(Accuracy accuracy);

  int64_t score = 0;
  int64_t combo = 0;
  int64_t max_combo = 0;
  int64_t note_count() const { return _note_count; }
  // Judgements so far of an accuracy (0 for NA).
  int64_t hits(Accuracy accuracy) const;

  engine::Signal<int64_t> score_updated;
  engine::Signal<int64_t> combo_updated;

 private:
  int64_t _note_count = 1;
  int64_t _perfect = 0, _good = 0, _missed = 0;
};

struct ZivazidScoreRater {
  enum Rating { NONE = 0, SSS = 1, SS = 2, S = 3, A = 4, B = 5, C = 6, D = 7, F = 8 };
  static Rating rate(int64_t score);
  // "SSS" to "F", "NONE".
  static const char* name(Rating rating);
};

namespace zivazid_record {

using Bests = std::array<int64_t, 3>;  // easy, moderate, hard; -1 for none

bool has_member(const engine::Dictionary& record, const std::string& id);
// All -1 for a missing member.
Bests read(const engine::Dictionary& record, const std::string& id);
void write(engine::Dictionary& record, const std::string& id, const Bests& bests);
// The three grades joined by " / ", "_" for none.
std::string grades_text(const engine::Dictionary& record, const std::string& id);

}  // namespace zivazid_record

namespace zivazid_reward {

// The coin factor over the score fraction: through (0, 0), (0.5, 0.2), (0.8, 0.55), (0.9, 0.75)
// and (1, 1).
engine::Ref<engine::Curve> default_coins_curve();
// ⌊base × curve(score / 10000) × multiplier⌋, never below 0.
int64_t coins(int64_t score, double base_coins, const engine::Curve& curve, double multiplier);

}  // namespace zivazid_reward

}  // namespace app

// The score of a played chart, its grade, the per-song record and the coin reward.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/g_zivazid/zivazid_score.h"

namespace app::testing {
namespace {

using T = ZivazidTiming;
using R = ZivazidScoreRater;

struct ScoreCase {
  const char* what;
  int64_t notes;
  // Judgements in the order they are played, since the combo depends on order. There may be fewer
  // than notes, as in "a third", or more, as in "capped".
  std::vector<T::Accuracy> hits;
  int64_t score;
  R::Rating rating;
};

class ZivazidScoreTest : public ::testing::TestWithParam<ScoreCase> {};

// Feeds the judgements through one manager and checks both the stored result and the signals. The
// expected scores follow (perfects + half the goods) / notes × 9000 + longest run / notes × 1000.
// Ten goods in ten notes give 4500 + 1000 = 5500, a D.
TEST_P(ZivazidScoreTest, FinalScoreAndGrade) {
  const ScoreCase& c = GetParam();
  ZivazidScoreManager m(c.notes);
  std::vector<int64_t> scores, combos;
  // Connected before the first judgement, because the counts below expect one emission for every
  // hit.
  m.score_updated.connect([&](int64_t s) { scores.push_back(s); });
  m.combo_updated.connect([&](int64_t s) { combos.push_back(s); });
  for (T::Accuracy a : c.hits) m.process_hit(a);
  EXPECT_EQ(m.score, c.score) << c.what;
  EXPECT_EQ(R::rate(m.score), c.rating) << c.what;
  // One signal of each per judgement, the last carrying the final values; scores never fall.
  ASSERT_EQ(scores.size(), c.hits.size());
  ASSERT_EQ(combos.size(), c.hits.size());
  // The "no notes" row plays nothing, so the list is empty there and back() would have no element
  // to return.
  if (!scores.empty()) {
    EXPECT_EQ(scores.back(), m.score);
  }
  for (size_t i = 1; i < scores.size(); ++i) EXPECT_GE(scores[i], scores[i - 1]) << c.what;
}

// Returns n copies of one judgement; the count is whatever n says, and the "capped" row asks for
// four.
std::vector<T::Accuracy> kTen(size_t n, T::Accuracy a) {
  return std::vector<T::Accuracy>(n, a);
}

// Puts one judgement before or after nine perfects. With a miss, the unbroken run is nine either
// way, so both rows expect 0.9 × 9000 + 0.9 × 1000 = 9000.
std::vector<T::Accuracy> nine_then(T::Accuracy last, bool first) {
  std::vector<T::Accuracy> v(9, T::PERFECT);
  if (first)
    v.insert(v.begin(), last);
  else
    v.push_back(last);
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZivazidScoreTest,
    ::testing::Values(ScoreCase{"ten perfect", 10, kTen(10, T::PERFECT), 10000, R::SSS},
                      ScoreCase{"ten good", 10, kTen(10, T::GOOD), 5500, R::D},
                      ScoreCase{"last missed", 10, nine_then(T::MISSED, false), 9000, R::S},
                      ScoreCase{"first missed", 10, nine_then(T::MISSED, true), 9000, R::S},
                      ScoreCase{"no notes", 0, {}, 0, R::F},
                      // 1/3 × 9000 + 1/3 × 1000 = 3333.33
                      ScoreCase{"a third", 3, {T::PERFECT}, 3333, R::F},
                      // (0.5 × 9000 + 1000) / 8 = 687.5 rounds up
                      ScoreCase{"half rounds away", 8, {T::GOOD}, 688, R::F},
                      // held-key repeats past the chart's count stay capped
                      ScoreCase{"capped", 2, kTen(4, T::PERFECT), 10000, R::SSS}));

TEST(ZivazidScoreManagerTest, ComboBreaksOnAMissAndTheLongestRunCounts) {
  ZivazidScoreManager m(int64_t(6));
  std::vector<int64_t> combos;
  m.combo_updated.connect([&](int64_t c) { combos.push_back(c); });
  for (T::Accuracy a : {T::PERFECT, T::GOOD, T::PERFECT, T::MISSED, T::MISSED, T::GOOD})
    m.process_hit(a);
  // A miss emits 0 even when the combo is already 0, so the second miss in a row still has its own
  // entry. The next hit starts again at 1.
  EXPECT_EQ(combos, (std::vector<int64_t>{1, 2, 3, 0, 0, 1}));
  // The longest run stays at 3 although the last run is only 1; the score uses this value, not the
  // current combo.
  EXPECT_EQ(m.max_combo, 3);
  EXPECT_EQ(m.hits(T::PERFECT), 2);
  EXPECT_EQ(m.hits(T::GOOD), 2);
  EXPECT_EQ(m.hits(T::MISSED), 2);
  // (2 + 1) / 6 × 9000 + 3 / 6 × 1000
  EXPECT_EQ(m.score, 5000);
  // A manager built from a null script counts one note instead of zero, so dividing by the count
  // remains defined.
  ZivazidScoreManager empty(static_cast<const ZivazidScript*>(nullptr));
  EXPECT_EQ(empty.note_count(), 1);
}

// Pairs each threshold with the score just below it, as 9500 is SS and 9499 is S. Scores above
// 10000 stay SSS, and a negative score, which the records use for "no result", rates NONE rather
// than F.
TEST(ZivazidScoreRaterTest, BoundariesOfTheGradeTable) {
  const std::pair<int64_t, R::Rating> table[] = {
      {20000, R::SSS}, {10000, R::SSS}, {9999, R::SS}, {9500, R::SS}, {9499, R::S}, {9000, R::S},
      {8999, R::A},    {8000, R::A},    {7999, R::B},  {7000, R::B},  {6999, R::C}, {6000, R::C},
      {5999, R::D},    {5000, R::D},    {4999, R::F},  {0, R::F},     {-1, R::NONE}};
  for (const auto& [score, rating] : table) EXPECT_EQ(R::rate(score), rating) << score;
  EXPECT_STREQ(R::name(R::SSS), "SSS");
  EXPECT_STREQ(R::name(R::F), "F");
  EXPECT_STREQ(R::name(R::NONE), "NONE");
  // A value outside the table still yields a name, the same one as NONE.
  EXPECT_STREQ(R::name(R::Rating(42)), "NONE");
}

TEST(ZivazidRecordTest, MembersReadDefensivelyAndGradesShowUnderscores) {
  engine::Dictionary record;
  EXPECT_EQ(zivazid_record::grades_text(record, "song"), "_ / _ / _");
  // The three entries are the bests in display order, with -1 for no result. 7350 lies between
  // 7000 and 7999, so the middle one shows B.
  zivazid_record::write(record, "song", {-1, 7350, -1});
  EXPECT_EQ(zivazid_record::grades_text(record, "song"), "_ / B / _");
  EXPECT_EQ(zivazid_record::read(record, "song"), (zivazid_record::Bests{-1, 7350, -1}));

  // Damaged members: anything that is not a number reads -1, missing entries too.
  record["short"] = engine::Array{9000};
  record["text"] = "nonsense";
  // Bad entries are replaced one by one: the text and the empty variant read -1, while 5000.0
  // between them keeps its place and reads as the integer 5000.
  record["mixed"] = engine::Array{"x", 5000.0, engine::Variant()};
  EXPECT_EQ(zivazid_record::read(record, "short"), (zivazid_record::Bests{9000, -1, -1}));
  EXPECT_EQ(zivazid_record::read(record, "text"), (zivazid_record::Bests{-1, -1, -1}));
  EXPECT_EQ(zivazid_record::read(record, "mixed"), (zivazid_record::Bests{-1, 5000, -1}));
  EXPECT_EQ(zivazid_record::grades_text(record, "mixed"), "_ / D / _");
  // Presence is separate from validity: a member that reads as three -1 values still counts as
  // present.
  EXPECT_TRUE(zivazid_record::has_member(record, "text"));
  EXPECT_FALSE(zivazid_record::has_member(record, "other"));
}

TEST(ZivazidRewardTest, CoinsFollowTheCurveAndTheDifficulty) {
  const auto curve = zivazid_reward::default_coins_curve();
  struct Case {
    int64_t score;
    double multiplier;
    int64_t coins;
  };
  // With a base of 50, a full score at multiplier 4 pays 200. 9000 at multiplier 4 pays 150, which
  // is 4 × 37.5, so the multiplier has to be applied before rounding to whole coins. Scores
  // outside 0 to 10000 pay the same as the nearest end: -5 gives 0 and 20000 gives 50.
  for (const Case& c :
       {Case{10000, 4.0, 200}, Case{10000, 1.0, 50}, Case{0, 1.0, 0}, Case{5000, 2.0, 20},
        Case{8000, 1.0, 27}, Case{9000, 4.0, 150}, Case{-5, 4.0, 0}, Case{20000, 1.0, 50}})
    EXPECT_EQ(zivazid_reward::coins(c.score, 50, *curve, c.multiplier), c.coins)
        << c.score << " x" << c.multiplier;
}

}  // namespace
}  // namespace app::testing

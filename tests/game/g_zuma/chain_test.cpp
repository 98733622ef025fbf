#include "game/g_zuma/g_zuma_chain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using engine::Vector2;
using Kind = ZumaSnake::Kind;

// A straight track along +x from the origin.
class LineCurve : public ZumaCurve {
 public:
  explicit LineCurve(float len) : _len(len) {}
  float length() const override { return _len; }
  Vector2 position(float d) const override { return {d, 0}; }
  Vector2 direction(float) const override { return {1, 0}; }

 private:
  float _len;
};

struct Recorder : ZumaChain::Listener {
  std::vector<std::vector<int>> pops;  // colours of each scored pop
  std::vector<int> combos;             // combo at each scored pop
  int unscored = 0;
  int added = 0;
  int splits = 0;
  int merges = 0;
  const ZumaChain* chain = nullptr;
  void ball_added(int) override { ++added; }
  void snake_split(const ZumaSnake*, const ZumaSnake*) override { ++splits; }
  void snakes_merged(const ZumaSnake* head, const ZumaSnake* tail,
                     const ZumaSnake* merged) override {
    ++merges;
    EXPECT_EQ(head->kind, Kind::INVALID);
    EXPECT_EQ(tail->kind, Kind::INVALID);
    EXPECT_EQ(merged->balls.size(), head->balls.size() + tail->balls.size());
  }
  void balls_popped(std::span<const int> ids, bool scored) override {
    if (!scored) {
      unscored += int(ids.size());
      return;
    }
    std::vector<int> colours;
    for (int id : ids) colours.push_back(chain->ball(id).color);
    pops.push_back(colours);
    combos.push_back(chain->combo());
  }
};

constexpr float DT = 1.0f / 64;  // 15.625 px a frame at 1000 px/s, exact in binary

class ZumaChainTest : public ::testing::Test {
 protected:
  ZumaChainTest() : curve(4800) {
    chain.set_curve(&curve);
    chain.set_random(&random);
    chain.set_listener(&rec);
    rec.chain = &chain;
    chain.move_speed = 0;
  }
  // Segments as colours front first, each with its front ball's progress.
  void place(const std::vector<std::pair<float, std::vector<int>>>& segments) {
    ZumaChain::Saved saved;
    for (const auto& [head, colours] : segments) {
      saved.head_ratios.push_back(head / curve.length());
      saved.colors.push_back(colours);
    }
    chain.reload(0, saved);
    rec.added = 0;
  }
  // Segments as "KIND:colours" joined by " | ", e.g. "I:01 | T:".
  std::string layout() const {
    std::string out;
    for (const ZumaSnake* s : chain.snakes()) {
      if (!out.empty()) out += " | ";
      out += "TIRX"[int(s->kind)];
      out += ':';
      for (int id : s->balls) out += char('0' + chain.ball(id).color);
    }
    return out;
  }
  float progress_of(size_t snake, size_t i) const {
    return chain.ball(chain.snakes()[snake]->balls[i]).progress;
  }
  int id_at(size_t snake, size_t i) const { return chain.snakes()[snake]->balls[i]; }
  // A shot arriving just behind (or ahead of) a ball.
  int shoot(size_t snake, size_t i, int colour, bool ahead) {
    chain.set_combo(0);
    const float p = progress_of(snake, i);
    return chain.insert(id_at(snake, i), colour, {p + (ahead ? 10.0f : -10.0f), 5});
  }
  int run_until_score_changes(int max_frames) {
    const int64_t s = chain.score();
    for (int f = 1; f <= max_frames; ++f) {
      chain.step(DT);
      if (chain.score() != s) return f;
    }
    return -1;
  }

  LineCurve curve;
  engine::Random random{7};
  Recorder rec;
  ZumaChain chain;
};

TEST_F(ZumaChainTest, ShotsPlaceThemselvesAndRunsOfThreeOrMoreVanish) {
  struct Case {
    std::vector<int> colours;  // one standing segment, front at 2000
    size_t ref;
    int colour;
    bool ahead;
    const char* after;
    int64_t score;
  };
  const Case cases[] = {
      // Between two of its colour with one more behind them: four vanish.
      {{2, 1, 1, 1, 3}, 1, 1, false, "I:2 | I:3 | T:", 4},
      {{2, 1, 1, 1, 3}, 2, 1, true, "I:2 | I:3 | T:", 4},
      // Two plus the shot is a run; the sides differ, so both parts stand.
      {{2, 1, 1, 3}, 2, 1, false, "I:2 | I:3 | T:", 3},
      // A run at the very front leaves only the back part.
      {{1, 1, 3}, 0, 1, true, "I:3 | T:", 3},
      // Too short: the shot stays and is pushed into place.
      {{2, 1, 3}, 1, 1, true, "I:2113 | T:", 0},
      {{2, 0, 3}, 1, 1, false, "I:2013 | T:", 0},
  };
  for (const Case& c : cases) {
    place({{2000, c.colours}});
    shoot(0, c.ref, c.colour, c.ahead);
    EXPECT_EQ(layout(), c.after) << c.after;
    EXPECT_EQ(chain.score(), c.score) << c.after;
  }
}

TEST_F(ZumaChainTest, AShotIsPushedIntoPlaceAtInsertSpeedThenPacked) {
  place({{2000, {0, 1, 2, 3}}});
  // Nearer the point ahead of ball 2: it goes before it, one diameter ahead.
  const int shot = shoot(0, 2, 4, true);
  EXPECT_EQ(layout(), "I:01423 | T:");
  EXPECT_FLOAT_EQ(chain.ball(shot).progress, 1904 + 48);
  EXPECT_EQ(chain.snakes()[0]->insertee, shot);
  chain.step(DT);
  EXPECT_FLOAT_EQ(progress_of(0, 0), 2000 + 15.625f);  // only the balls in front of the shot
  EXPECT_FLOAT_EQ(progress_of(0, 3), 1904);
  for (int f = 0; f < 3; ++f) chain.step(DT);
  EXPECT_EQ(chain.snakes()[0]->insertee, -1);
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(progress_of(0, i), 1856 + 48 * float(4 - i));

  // Packed at the hole: no ball goes beyond the end of the track.
  place({{4790, {0, 1, 2}}});
  shoot(0, 0, 3, true);
  for (int f = 0; f < 4; ++f) chain.step(DT);
  EXPECT_EQ(chain.snakes()[0]->insertee, -1);
  EXPECT_FLOAT_EQ(progress_of(0, 0), 4800);
  EXPECT_FLOAT_EQ(progress_of(0, 1), 4790);
}

TEST_F(ZumaChainTest, AShotStillBeingPushedGoesOnInItsPartWhenAnotherShotSplitsTheSegment) {
  place({{2000, {0, 1, 2, 3, 3}}});
  const int first = shoot(0, 1, 4, true);  // no run: pushed in before ball 1
  chain.step(DT);
  shoot(0, 5, 3, false);  // the 3s vanish behind it
  ASSERT_EQ(layout(), "I:0412 | T:");
  EXPECT_EQ(chain.snakes()[0]->insertee, first);
  for (int f = 0; f < 4; ++f) chain.step(DT);
  EXPECT_EQ(chain.snakes()[0]->insertee, -1);
  for (size_t i = 0; i + 1 < 4; ++i) EXPECT_FLOAT_EQ(progress_of(0, i) - progress_of(0, i + 1), 48);
}

TEST_F(ZumaChainTest, ARunTakingTheBackOfTheTailLeavesAnEmptyTailThatFeedsEvery48Px) {
  place({{96, {0, 1, 1}}});
  ASSERT_EQ(layout(), "T:011");
  chain.move_speed = 48;
  shoot(0, 2, 1, false);
  EXPECT_EQ(layout(), "I:0 | T:");
  // 48 px at 48 px/s: a ball a second, no sooner.
  for (int f = 0; f < 63; ++f) chain.step(DT);
  EXPECT_EQ(rec.added, 1);  // the shot only
  chain.step(DT);
  EXPECT_EQ(rec.added, 2);
  EXPECT_EQ(chain.snakes().back()->balls.size(), 1u);
  EXPECT_FLOAT_EQ(chain.ball(chain.snakes().back()->balls[0]).progress, 0);
}

TEST_F(ZumaChainTest, AGapWithDifferentSidesStaysOpenUntilTheTailMergesAndScoresOnlyARun) {
  // Sides differ (2 | 3): the front stands, the tail closes up and the junction makes no run.
  place({{192, {2, 1, 1, 3, 3}}});
  chain.move_speed = 480;
  shoot(0, 1, 1, false);
  ASSERT_EQ(layout(), "I:2 | T:33");
  const float front = progress_of(0, 0);
  int frames = 0;
  while (chain.snakes().size() > 1 && frames < 100) {
    chain.step(DT);
    ++frames;
    if (chain.snakes().size() > 1) {
      EXPECT_FLOAT_EQ(progress_of(0, 0), front);
    }
  }
  EXPECT_EQ(frames, 13);  // 96 px at 7.5 px a frame
  EXPECT_EQ(layout().substr(0, 5), "T:233");
  EXPECT_EQ(chain.score(), 3);

  // A shot that gives the back side the front side's colour (no split, so no reverse) makes the
  // junction a run when the tail arrives.
  place({{1000, {0, 0}}, {60, {1, 2}}});
  chain.move_speed = 960;
  shoot(1, 0, 0, true);
  ASSERT_EQ(layout(), "I:00 | T:012");
  EXPECT_GT(run_until_score_changes(200), 40);
  EXPECT_EQ(rec.pops.back(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(chain.combo(), 1);
  EXPECT_EQ(chain.score(), 3);
  EXPECT_EQ(layout().substr(0, 4), "T:12");
}

TEST_F(ZumaChainTest, AGapWithMatchingSidesClosesAt1000PxAndCombosScoreAndPitch) {
  place({{2000, {3, 2, 1, 1, 0, 0, 1, 1, 2, 2, 4}}});
  shoot(0, 4, 0, false);
  EXPECT_EQ(layout(), "R:3211 | I:11224 | T:");
  EXPECT_EQ(chain.score(), 3);
  // The gap is 96 px wider than touching: 7 frames at 15.625 px each.
  EXPECT_EQ(run_until_score_changes(64), 7);
  EXPECT_EQ(chain.score(), 3 + 8);
  EXPECT_EQ(layout(), "R:32 | I:224 | T:");
  EXPECT_EQ(run_until_score_changes(64), 13);  // 192 px
  EXPECT_EQ(chain.score(), 3 + 8 + 9);
  EXPECT_EQ(rec.combos, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(rec.splits, 3);
  EXPECT_EQ(rec.merges, 2);
  EXPECT_FLOAT_EQ(ZumaChain::pop_pitch(rec.combos[0]), 1.0f);
  EXPECT_FLOAT_EQ(ZumaChain::pop_pitch(rec.combos[1]), 1.05f);
  EXPECT_FLOAT_EQ(ZumaChain::pop_pitch(rec.combos[2]), 1.10f);
  // 3 | 4 differ: both stand.
  for (int f = 0; f < 64; ++f) chain.step(DT);
  EXPECT_EQ(layout(), "I:3 | I:4 | T:");
  EXPECT_EQ(chain.score(), 20);
}

TEST_F(ZumaChainTest, AReversingSegmentWithNothingBehindLosesOneBallAFrameAtTheStartThenGoes) {
  place({{400, {2, 1, 0, 0, 1, 1}}, {0, {}}});
  shoot(0, 2, 0, false);
  ASSERT_EQ(layout(), "R:21 | I:11 | T:");
  shoot(1, 1, 1, false);  // the back part vanishes: nothing is left behind the reversing one
  ASSERT_EQ(layout(), "R:21 | T:");
  const int64_t before = chain.score();
  chain.step(0.5f);  // both balls reach the start in one frame...
  EXPECT_EQ(layout(), "R:2 | T:");
  EXPECT_EQ(chain.score(), before + 1);  // ...but only one leaves, scoring the combo (1)
  chain.step(DT);
  EXPECT_EQ(layout(), "T:");  // the emptied segment is dropped
  EXPECT_EQ(chain.score(), before + 2);
  EXPECT_EQ(rec.pops.size(), 4u);
  EXPECT_EQ(rec.pops.back().size(), 1u);
}

TEST_F(ZumaChainTest, ReviveLeavesTheBallsUpToTheMiddleUnscoredBackToFront) {
  // Middle at 2400: a segment on each side and one straddling it.
  place({{3600, {0, 1}}, {2448, {2, 3, 0}}, {1000, {1}}});
  std::vector<int> order;
  for (int id; (id = chain.revive_pop_next()) >= 0;) order.push_back(chain.ball(id).color);
  // The straddling segment's back first, then the front segment's, back to front.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(layout(), "I:30 | I:1 | T:");
  EXPECT_EQ(chain.score(), 0);
  EXPECT_EQ(rec.unscored, 3);
  EXPECT_TRUE(rec.pops.empty());
}

TEST_F(ZumaChainTest, LostIsReportedEveryFrameOnceTheFrontReachesTheHole) {
  place({{150, {0, 1, 2, 3}}});
  chain.move_speed = 6400;  // 100 px a frame
  for (int f = 0; f < 46; ++f) ASSERT_FALSE(chain.step(DT)) << f;
  for (int f = 0; f < 3; ++f) EXPECT_TRUE(chain.step(DT));
  EXPECT_FLOAT_EQ(chain.ball(chain.front_ball()).progress, 4800);  // never beyond the end
  chain.clear();
  EXPECT_FALSE(chain.step(DT));
}

TEST_F(ZumaChainTest, RollInSpacesTheBallsAndSaveReloadKeepsTheSegments) {
  chain.reset();
  for (int c : {0, 1, 2}) chain.roll_in(c);
  EXPECT_EQ(layout(), "T:012");
  EXPECT_FLOAT_EQ(progress_of(0, 0), 96);
  EXPECT_FLOAT_EQ(progress_of(0, 1), 48);
  EXPECT_FLOAT_EQ(progress_of(0, 2), 0);

  place({{2400, {1, 2}}, {960, {3}}, {48, {0, 0}}});
  chain.snakes()[0]->kind = Kind::REVERSE;
  EXPECT_EQ(layout(), "R:12 | I:3 | T:00");
  const ZumaChain::Saved saved = chain.save();
  ASSERT_EQ(saved.head_ratios.size(), 3u);
  EXPECT_NEAR(saved.head_ratios[0], 0.5, 1e-6);
  EXPECT_NEAR(saved.head_ratios[1], 0.2, 1e-6);
  EXPECT_NEAR(saved.head_ratios[2], 0.01, 1e-6);
  EXPECT_EQ(saved.colors, (std::vector<std::vector<int>>{{1, 2}, {3}, {0, 0}}));
  chain.reload(77, saved);
  // A reversing segment comes back standing.
  EXPECT_EQ(layout(), "I:12 | I:3 | T:00");
  EXPECT_EQ(chain.score(), 77);
  EXPECT_EQ(chain.combo(), 0);
  EXPECT_FLOAT_EQ(progress_of(2, 1), 0);

  // No segments: an empty TAIL that feeds at once.
  chain.reload(5, {});
  EXPECT_EQ(layout(), "T:");
  chain.move_speed = 48 * 64;
  chain.step(DT);
  EXPECT_EQ(chain.ball_count(), 1);
}

TEST_F(ZumaChainTest, BallOrderRunsAcrossSegments) {
  place({{2000, {0, 1}}, {1000, {2}}});
  std::vector<int> order;
  chain.ball_order(order);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(chain.front_ball(), order[0]);
  EXPECT_EQ(chain.prev_ball(order[2]), order[1]);
  EXPECT_EQ(chain.next_ball(order[1]), order[2]);
  EXPECT_EQ(chain.next_ball(order[2]), -1);
  EXPECT_EQ(chain.prev_ball(order[0]), -1);
  EXPECT_EQ(chain.insert(12345, 0, {}), -1);
}

}  // namespace
}  // namespace app

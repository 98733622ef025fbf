// Quick 100: the placements and their order, the order of taps, the idle clock behind the
// hint, the reward, and the game around them (spawn, taps, hint, best times, challenge limit).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/g_quick_100/g_quick_100.h"
#include "game/g_quick_100/q100_rules.h"
#include "global/services/app_settings_manager.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Vector2;
using State = Game::State;

// The table's coin column is compared after int() drops the fraction. The third and fourth rows
// differ only in success: 10 bubbles in 10 s pay 9 coins when the challenge is won and 0 when it
// is lost, while the pull is paid either way.
TEST(Q100RulesTest, RewardsWeighTheCountAndTheTime) {
  struct Case {
    int count;
    double time;
    bool challenge, success;
    int coins;  // floored, as paid
  } cases[] = {
      {20, 30, false, false, 4}, {200, 150, false, false, 6}, {10, 10, true, true, 9},
      {10, 10, true, false, 0},  {400, 0, false, false, 10},  {1000, 5000, false, false, 6},
      {400, 10, true, true, 20}, {5, 600, false, false, 1},
  };
  for (const Case& c : cases) {
    const q100::Reward r = q100::reward(c.count, c.time, c.challenge, c.success);
    EXPECT_EQ(int(r.coins), c.coins) << c.count << " in " << c.time << " s";
    EXPECT_EQ(r.pulls, 1) << "every game pays one pull";
  }
}

// All fifty seeds fill the same vector, so the size check also shows that spawn_layout replaces
// what was there: if it appended, the second seed would leave 800 entries.
TEST(Q100RulesTest, EveryBubbleLiesInsideTheAreaAndSmallerOnesComeLater) {
  const Vector2 area{672, 1060}, bubble{76, 76};
  std::vector<q100::Placement> layout;
  // The extremes start beyond what a placement can reach on the wrong side, so the first bubble
  // sets them, and they gather over all 20,000 placements.
  float lo_x = 1e9f, hi_x = 0, lo_y = 1e9f, hi_y = 0;
  bool colors[q100::COLOR_COUNT] = {};
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random random(seed);
    q100::spawn_layout(400, area, bubble, random, layout);
    ASSERT_EQ(layout.size(), 400u);
    for (size_t i = 0; i < layout.size(); ++i) {
      const q100::Placement& p = layout[i];
      // Index 0 holds 400 and index 399 holds 1. The game relies on this order to have the small
      // numbers added last, and so drawn on top.
      ASSERT_EQ(p.value, int(400 - i)) << "added from the largest down";
      ASSERT_GE(p.position.x, 0);
      ASSERT_GE(p.position.y, 0);
      ASSERT_LE(p.position.x + bubble.x, area.x);
      ASSERT_LE(p.position.y + bubble.y, area.y);
      ASSERT_TRUE(p.color >= 0 && p.color < q100::COLOR_COUNT);
      colors[p.color] = true;
      lo_x = std::min(lo_x, p.position.x), hi_x = std::max(hi_x, p.position.x);
      lo_y = std::min(lo_y, p.position.y), hi_y = std::max(hi_y, p.position.y);
    }
  }
  // Uniform over the whole allowed range, not bunched in a part of it.
  EXPECT_LT(lo_x, 2);
  // The allowed x runs from 0 to 672 - 76 = 596 and y to 1060 - 76 = 984, so some bubble must come
  // within 2 of each end. With 20,000 uniform draws a miss is practically impossible.
  EXPECT_GT(hi_x, area.x - bubble.x - 2);
  EXPECT_LT(lo_y, 2);
  EXPECT_GT(hi_y, area.y - bubble.y - 2);
  EXPECT_TRUE(std::all_of(std::begin(colors), std::end(colors), [](bool b) { return b; }));
  // An area smaller than a bubble puts it at the corner.
  engine::Random random(3);
  // The two axes are handled apart: 50 is narrower than the bubble's 76, so x is pinned to 0,
  // while y may still fall anywhere up to 500 - 76 = 424.
  const Vector2 p = q100::place({50, 500}, bubble, random);
  EXPECT_EQ(p.x, 0);
  EXPECT_LE(p.y + bubble.y, 500);
}

TEST(Q100RulesTest, OnlyTheExpectedNumberCounts) {
  q100::TapOrder order(3);
  EXPECT_TRUE(order.tap(1));
  // Neither a number ahead (3) nor one already taken (1) moves the order on, so 2 is still
  // expected after both.
  EXPECT_FALSE(order.tap(3));
  EXPECT_FALSE(order.tap(1));
  EXPECT_EQ(order.expected(), 2);
  EXPECT_TRUE(order.tap(2));
  EXPECT_TRUE(order.tap(3));
  EXPECT_TRUE(order.finished());
  // Once the last number is taken, even the next one in sequence is refused.
  EXPECT_FALSE(order.tap(4));
}

TEST(Q100RulesTest, TheIdleClockAsksForABlinkEveryTimeoutOnlyWithTheHint) {
  // A quarter is exact in binary, so 40 ticks add up to exactly 10 and the strict comparison with
  // the timeout can be tested without rounding.
  const double frame = 0.25;  // exact, so the sums are
  q100::IdleClock off(10);
  // 400 ticks are 100 s, ten timeouts long, and none of them may ask for a blink while the hint is
  // off.
  for (int i = 0; i < 400; ++i) ASSERT_FALSE(off.tick(frame, false));
  q100::IdleClock on(10);
  std::vector<int> blinks;
  // 140 ticks make 35 s. Tick 40 is exactly 10 s and stays quiet; tick 41 is 10.25 s and blinks.
  // The clock then starts from zero instead of keeping the extra 0.25 s, which would have brought
  // the second blink at tick 81 rather than 82.
  for (int i = 1; i <= 4 * 35; ++i)
    if (on.tick(frame, true)) blinks.push_back(i);
  // Past 10 s (not at 10 s itself), then past 10 s more each time.
  EXPECT_EQ(blinks, (std::vector<int>{41, 82, 123}));
  // The loop ended 17 ticks after the last blink, so there is idle time here for the reset to
  // clear.
  on.reset();
  EXPECT_EQ(on.idle(), 0);
}

// The game on a play area in a tree with the record and settings services, in a fresh folder.
struct Fixture {
  // Declared first so that it is built before the tree and outlives it: members are destroyed in
  // reverse order, and the services in the tree use this folder.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Random random{11};
  // The area and the game belong to the tree; these are plain pointers into it and hold only as
  // long as it does.
  engine::Control* area = nullptr;
  GQuick100* game = nullptr;
  // One entry for each end of a game, in order, as handed to on_stopping. A revived game that ends
  // again adds another.
  std::vector<Dictionary> stopped;
  std::vector<int> hints;
  int best_updates = 0;

  // The services enter the tree before the game, and the game gets its info, area and random
  // source before add_child, so it finds them all in place when it enters.
  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    ht.root()->add_new_child<AppSettingsManager>();
    area = ht.root()->add_new_child<engine::Control>("PlayArea");
    area->set_size({672, 1060});
    auto g = std::make_unique<GQuick100>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_quick_100");
    g->play_area = area;
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->hinted.connect(game, [this](Q100Bubble* b) { hints.push_back(b->get_value()); });
    game->best_updated.connect(game, [this](double) { ++best_updates; });
  }
  // Writes the setting under the game's name through the global settings service, which the
  // constructor has already put in the tree.
  void hint(bool on) {
    AppSettingsManager::instance()->get_setting("g_quick_100", "hint")->set_value(on);
  }
  // The start is a coroutine left to run on its own, so it advances only as the tree is stepped.
  // Bubbles appear one a frame, so the wait has to cover the whole spawn, over 100 frames for a
  // MODERATE game.
  void start(Dictionary data) {
    game->start_async(data).detach();
    ASSERT_TRUE(ht.advance_until([this] { return game->state() == State::STARTED; }, 20));
  }
  void start_normal(const engine::Ref<Difficulty>& d) {
    start(Dictionary{{"mode", engine::Variant(Mode::NORMAL)}, {"difficulty", engine::Variant(d)}});
  }
  void start_challenge(int count, double limit) {
    start(Dictionary{
        {"mode", engine::Variant(Mode::CHALLENGE)}, {"count", count}, {"time_limit", limit}});
  }
  // Emits the signal directly instead of sending input through the tree. A number without a
  // bubble, popped or out of range, is skipped silently, so a test must check the outcome itself.
  void press(int value) {
    if (Q100Bubble* b = game->bubble_of(value)) b->pressed.emit();
  }
  // Starts from the number expected now, so it also finishes a game already under way. No frame
  // passes between the taps, so the game's clock stands still throughout.
  void press_all() {
    for (int v = game->expected(); v <= game->count(); ++v) press(v);
  }
  // Returns the result instead of asserting, so that the caller can assert in its own body and end
  // the test there.
  bool wait_stopped() {
    return ht.advance_until([this] { return game->state() == State::STOPPED; }, 60);
  }
  // Searches the area's children by node name, so it still finds a popped bubble that is playing
  // its animation, when bubble_of already gives null. A higher index means drawn later; -1 means
  // gone from the tree.
  int child_index(int value) {
    const auto& children = area->children();
    for (size_t i = 0; i < children.size(); ++i)
      if (children[i]->get_name() == "Q100Bubble" + std::to_string(value)) return int(i);
    return -1;
  }
};

// Calls start_async itself because start() would step past the spawn, which is the very phase
// under test.
TEST(GQuick100Test, TheSpawnTakesAFramePerBubbleAndTapsDuringItDoNotCount) {
  Fixture f;
  f.game
      ->start_async(Dictionary{{"mode", engine::Variant(Mode::NORMAL)},
                               {"difficulty", engine::Variant(Difficulty::EASY)}})
      .detach();
  int frames = 0;
  // The cap of 600 frames turns a spawn that never ends into a failed assertion below instead of
  // an endless loop.
  while (f.game->state() != State::STARTED && frames < 600) {
    // The first bubbles are already there: tapping them changes nothing.
    f.press(1);
    // Number 20 is added first, so it is there to be tapped for nearly the whole spawn, while 1
    // arrives last.
    if (Q100Bubble* b = f.game->bubble_of(20)) b->pressed.emit();
    EXPECT_FALSE(f.game->is_accepting());
    f.ht.advance_frames(1);
    ++frames;
  }
  ASSERT_EQ(f.game->state(), State::STARTED);
  // 20 frames, then 0.2 s (12 frames) for the last one to grow; a frame of slack each side.
  EXPECT_GE(frames, 20 + 12 - 1);
  EXPECT_LE(frames, 20 + 12 + 2);
  EXPECT_EQ(f.game->expected(), 1);
  // The game's clock waits for STARTED, so the spawn costs the player no time.
  EXPECT_EQ(f.game->time, 0);
  for (int v = 1; v <= 20; ++v) {
    Q100Bubble* b = f.game->bubble_of(v);
    ASSERT_NE(b, nullptr) << v;
    EXPECT_EQ(b->get_name(), "Q100Bubble" + std::to_string(v));
    EXPECT_EQ(b->label()->get_text(), std::to_string(v));
    EXPECT_FLOAT_EQ(b->get_scale().x, 1);
    const engine::Rect2 r{b->get_position(), b->get_size()};
    EXPECT_GE(r.position.x, 0);
    EXPECT_GE(r.position.y, 0);
    EXPECT_LE(r.position.x + r.size.x, f.area->get_size().x);
    EXPECT_LE(r.position.y + r.size.y, f.area->get_size().y);
    // Drawn later, so over the larger numbers.
    if (v < 20) {
      EXPECT_GT(f.child_index(v), f.child_index(v + 1)) << v;
    }
  }
}

TEST(GQuick100Test, OnlyTheExpectedBubblePops) {
  Fixture f;
  f.start_normal(Difficulty::EASY);
  f.press(1);
  f.press(3);  // 2 expected: nothing
  EXPECT_EQ(f.game->expected(), 2);
  EXPECT_NE(f.game->bubble_of(3), nullptr);
  f.press(2);
  f.press(3);
  EXPECT_EQ(f.game->expected(), 4);
  EXPECT_EQ(f.game->bubble_of(2), nullptr);
  EXPECT_EQ(f.game->bubble_of(3), nullptr);
  // The number is forgotten at the tap, but the node stays until its pop has played; 0.4 s is
  // enough for all three to leave the area.
  f.ht.advance_seconds(0.4);
  for (int v : {1, 2, 3}) EXPECT_EQ(f.child_index(v), -1) << v;
  EXPECT_NE(f.child_index(4), -1);
  // Five bursts serve three pops.
  EXPECT_EQ(f.game->bursts_made(), size_t(GQuick100::BURSTS));
}

TEST(GQuick100Test, TheHintBlinksTheNextBubbleEveryTenSecondsWithoutARightTap) {
  {
    // The inner braces end this game and its services before the next fixture creates its own,
    // since the settings are reached through a global instance().
    Fixture f;
    f.start_normal(Difficulty::EASY);
    f.ht.advance_seconds(35);
    EXPECT_TRUE(f.hints.empty()) << "hint off";
  }
  Fixture f;
  f.hint(true);
  f.start_normal(Difficulty::EASY);
  f.ht.advance_seconds(9.9);
  EXPECT_TRUE(f.hints.empty());
  f.ht.advance_seconds(0.2);
  EXPECT_EQ(f.hints, (std::vector<int>{1}));
  // About 11.1 s after the start, one second into the blink; two more seconds bring the scale back
  // to 1.
  f.ht.advance_seconds(1.0);
  EXPECT_GT(f.game->bubble_of(1)->get_scale().x, 1.0f) << "blinking";
  f.ht.advance_seconds(2.0);
  EXPECT_FLOAT_EQ(f.game->bubble_of(1)->get_scale().x, 1.0f);
  f.ht.advance_seconds(6.9);
  EXPECT_EQ(f.hints, (std::vector<int>{1, 1}));
  // A right tap starts the wait again, and the next number blinks.
  f.ht.advance_seconds(5);
  // The tap comes about 5 s after the second hint. Had it not restarted the clock, the third hint
  // would fall within the next 9.9 s.
  f.press(1);
  f.ht.advance_seconds(9.9);
  EXPECT_EQ(f.hints.size(), 2u);
  f.ht.advance_seconds(0.2);
  EXPECT_EQ(f.hints, (std::vector<int>{1, 1, 2}));
}

TEST(GQuick100Test, ANormalGameKeepsTheBestTimeAndATieDoesNotReplaceIt) {
  Fixture f;
  f.start_normal(Difficulty::EASY);
  EXPECT_EQ(f.game->get_best(), best_time::NONE);
  // 90 frames at 60 a second are the 1.5 s expected below, since press_all adds no time.
  f.ht.advance_frames(90);
  f.press_all();
  ASSERT_TRUE(f.wait_stopped());
  ASSERT_EQ(f.stopped.size(), 1u);
  const double first = f.stopped[0].get("time").as_float(0);
  EXPECT_NEAR(first, 1.5, 1e-9);
  EXPECT_EQ(f.stopped[0].get("best").as_float(0), best_time::NONE) << "the best before the game";
  EXPECT_EQ(f.game->get_best(), first);
  EXPECT_EQ(f.game->record.get(":EASY").as_float(0), first);
  EXPECT_EQ(f.game->record.get(":HARD").as_float(0), best_time::NONE);

  // The same game again: the same time, which does not count as a new best.
  f.game->restart_async().detach();
  f.ht.advance_seconds(0.5);
  f.start_normal(Difficulty::EASY);
  EXPECT_EQ(f.game->get_best(), first);
  // Taken after the second start, so that only signals from the end of that game can change the
  // count.
  const int updates = f.best_updates;
  f.ht.advance_frames(90);
  f.press_all();
  ASSERT_TRUE(f.wait_stopped());
  ASSERT_EQ(f.stopped.size(), 2u);
  // Exact equality is meant: the same 90 frame steps add up to the same double, which makes this a
  // true tie.
  EXPECT_EQ(f.stopped[1].get("time").as_float(0), first);
  EXPECT_EQ(f.best_updates, updates);
  EXPECT_EQ(f.game->record.get(":EASY").as_float(0), first);
}

TEST(GQuick100Test, ADifficultyPicksTheCountAndABrokenBestReadsAsNone) {
  Fixture f;
  // A string stands where a number belongs; it must read as no best rather than as a time of 0
  // that nobody could beat.
  f.game->record[":MODERATE"] = "fast";
  f.start_normal(Difficulty::MODERATE);
  EXPECT_EQ(f.game->count(), 100);
  EXPECT_EQ(f.game->get_best(), best_time::NONE);
  EXPECT_NE(f.game->bubble_of(100), nullptr);
  EXPECT_EQ(f.game->bubble_of(101), nullptr);
}

TEST(GQuick100Test, AChallengeLostOnTimeRevivesWithTheChosenLimitAgain) {
  Fixture f;
  f.start_challenge(10, 10);
  EXPECT_EQ(f.game->count(), 10);
  EXPECT_EQ(f.game->get_best(), best_time::NONE);
  f.press(1);
  ASSERT_TRUE(f.wait_stopped());
  ASSERT_EQ(f.stopped.size(), 1u);
  // The default is the opposite of the expected value, so a missing key fails too.
  EXPECT_FALSE(f.stopped[0].get("success").as_bool(true));
  // The limit is checked once a frame, so the clock overshoots 10 s by at most about one frame,
  // well within 0.05.
  EXPECT_GT(f.game->time, 10);
  EXPECT_LT(f.game->time, 10.05);
  const q100::Reward lost = q100::reward(10, f.game->time, true, false);
  EXPECT_EQ(lost.coins, 0);
  EXPECT_EQ(lost.pulls, 1);

  for (int round = 0; round < 2; ++round) {
    // Read before the revive, because the clock runs on once the game is started again.
    const double at = f.game->time;
    f.game->revive_async().detach();
    ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
    // The chosen 10 s are added to the time already played, giving about 20 and then about 30.
    // Adding the current limit instead would give 40 in the second round.
    EXPECT_DOUBLE_EQ(f.game->time_limit, at + 10) << round;
    EXPECT_NE(f.game->bubble_of(2), nullptr) << "the bubbles left stay";
    f.ht.advance_seconds(5);
    EXPECT_EQ(f.game->state(), State::STARTED) << round;
    ASSERT_TRUE(f.wait_stopped());
    EXPECT_EQ(f.stopped.size(), size_t(round + 2));
  }
  // Won in the end.
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  // Number 1 was popped before the first defeat, so this goes on from 2.
  f.press_all();
  ASSERT_TRUE(f.wait_stopped());
  EXPECT_TRUE(f.stopped.back().get("success").as_bool(false));
  EXPECT_FALSE(f.stopped.back().has("best"));
}

}  // namespace
}  // namespace app

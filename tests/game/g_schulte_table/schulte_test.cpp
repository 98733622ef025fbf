// Schulte Table: the shuffle, the order of taps and its points, the final score's time factor,
// the reward, the record of bests, and the board and game around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/io/file_writer.h"
#include "engine/testing/headless_tree.h"
#include "game/g_schulte_table/g_schulte_table.h"
#include "game/g_schulte_table/schulte_board.h"
#include "game/g_schulte_table/schulte_rules.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using Tap = schulte::TapOrder::Tap;
using State = Game::State;

// Sorting the result and comparing it with 1 to size² catches missing, repeated and out-of-range
// numbers at once.
TEST(SchulteRulesTest, TheShuffleIsAPermutationForEverySizeAndSeed) {
  for (int size = schulte::MIN_SIZE; size <= schulte::MAX_SIZE; ++size) {
    std::vector<int> expected(size_t(size * size));
    std::iota(expected.begin(), expected.end(), 1);
    bool moved = false;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random random(seed);
      std::vector<int> numbers = schulte::shuffled_numbers(size, random);
      // Has to come before the sort, which destroys the dealt order. One differing seed out of 200
      // is enough, since a fair shuffle may now and then return the sorted order.
      moved = moved || numbers != expected;
      std::sort(numbers.begin(), numbers.end());
      ASSERT_EQ(numbers, expected) << "size " << size << " seed " << seed;
    }
    EXPECT_TRUE(moved) << size;
  }
}

// A right tap adds 10 and a wrong one takes 10, with the score held at 0 from below.
TEST(SchulteRulesTest, RightTapsScoreAndWrongOnesCostButNeverBelowZero) {
  schulte::TapOrder order(3);
  EXPECT_EQ(order.tap(5, false), Tap::kWrong);  // at 0 points: stays 0
  EXPECT_EQ(order.score(), 0);
  EXPECT_EQ(order.tap(1, false), Tap::kRight);
  EXPECT_EQ(order.tap(2, false), Tap::kRight);
  EXPECT_EQ(order.score(), 20);
  // A number already found is a wrong tap like any other.
  EXPECT_EQ(order.tap(2, true), Tap::kWrong);
  EXPECT_EQ(order.score(), 10);
  EXPECT_EQ(order.expected_next(), 3);
  // The seven numbers left bring 70 on top of the 10 kept.
  for (int v = 3; v <= 9; ++v) EXPECT_EQ(order.tap(v, false), Tap::kRight);
  EXPECT_TRUE(order.solved());
  EXPECT_EQ(order.score(), 80);
}

// The factor falls as time passes but stays between 0.5 and 5. At size 3, 90 points become 450 at
// 3 s and no more at 1 s, 150 at 9 s, and 45 at 30 s and at 300 s. Zero seconds must give the top
// factor rather than divide by zero.
TEST(SchulteRulesTest, TheTimeFactorDecidesTheFinalScore) {
  struct Case {
    int points, size;
    double seconds, expected;
  } cases[] = {
      {90, 3, 9, 150},    {90, 3, 3, 450},    {90, 3, 1, 450}, {90, 3, 30, 45},
      {90, 3, 300, 45},   {70, 3, 70, 35},    {90, 3, 0, 450},  // no time at all: the fastest
      {810, 9, 140, 810}, {810, 9, 14, 4050},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(schulte::final_score(c.points, c.size, c.seconds), c.expected)
        << c.points << " points, size " << c.size << ", " << c.seconds << " s";
}

// Coins grow with size and score up to a limit: at size 9, scores of 500 and 5000 both pay 25.
// Pulls depend on the size alone and begin at 7.
TEST(SchulteRulesTest, RewardsWeighTheSizeAndTheScore) {
  struct Case {
    int size;
    double score;
    int coins;  // floored, as paid
    int64_t pulls;
  } cases[] = {{3, 150, 2, 0},  {6, 0, 10, 0},   {7, 0, 13, 1},
               {8, 100, 17, 2}, {9, 500, 25, 3}, {9, 5000, 25, 3}};
  for (const Case& c : cases) {
    const schulte::Reward r = schulte::reward(c.size, c.score);
    EXPECT_EQ(int(r.coins), c.coins) << c.size << " " << c.score;
    EXPECT_EQ(r.pulls, c.pulls) << c.size;
  }
}

// Bests are kept under "number", keyed by the size as a string. Anything that is not a number
// there reads as 0, so a damaged record acts like one without a best.
TEST(SchulteRulesTest, ARecordLackingASizeReadsZeroAndStoringAddsIt) {
  Dictionary record{{"number", Dictionary{{"3", 120.5}, {"4", "x"}}}};
  EXPECT_DOUBLE_EQ(schulte::best_of(record, 3), 120.5);
  EXPECT_EQ(schulte::best_of(record, 4), 0);  // not a number
  EXPECT_EQ(schulte::best_of(record, 7), 0);  // missing
  EXPECT_EQ(schulte::best_of(Dictionary{{"number", 3}}, 3), 0);
  schulte::set_best(record, 7, 99.25);
  EXPECT_DOUBLE_EQ(schulte::best_of(record, 7), 99.25);
  EXPECT_DOUBLE_EQ(schulte::best_of(record, 3), 120.5);
  // Here "number" itself is a string, so set_best has to put a dictionary in its place before it
  // can store the size.
  Dictionary broken{{"number", "none"}};
  schulte::set_best(broken, 5, 10);
  EXPECT_DOUBLE_EQ(schulte::best_of(broken, 5), 10);
}

// The board and the game in a tree with the record service, in a fresh user folder.
struct Fixture {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Random random{7};
  SchulteBoard* board = nullptr;
  GSchulteTable* game = nullptr;
  std::vector<Dictionary> stopped;

  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    board = ht.root()->add_new_child<SchulteBoard>();
    // Set before the first reset, so that each deal repeats from run to run.
    board->set_random(&random);
    auto g = std::make_unique<GSchulteTable>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_schulte_table");
    g->board = board;
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
  }
  void start(int size) {
    game->start_async(Dictionary{{"size", size}}).detach();
    ASSERT_TRUE(ht.advance_until([this] { return game->state() == State::STARTED; }));
  }
  // The value must lie on the grid dealt last, 1 to size², because the cell is used without a null
  // check.
  void press(int value) { board->cell_of(value)->pressed.emit(); }
  // Reads the grid size from the board, so a game must have started. No frame passes between taps,
  // so solving adds nothing to the elapsed time.
  void solve(int from = 1) {
    for (int v = from; v <= board->grid_size * board->grid_size; ++v) press(v);
  }
  bool wait_stopped() {
    return ht.advance_until([this] { return game->state() == State::STOPPED; });
  }
};

TEST(SchulteBoardTest, ResetDealsEveryNumberOnceWithTheSizesFont) {
  Fixture f;
  // Goes from 81 cells down to 9 and up to 25, so cells left over from a larger grid would show in
  // the counts.
  for (int size : {9, 3, 5}) {
    f.board->reset(size);
    ASSERT_EQ(f.board->cells().size(), size_t(size * size));
    EXPECT_EQ(f.board->get_columns(), size);
    std::vector<int> seen;
    for (SchulteCell* c : f.board->cells()) {
      seen.push_back(c->value);
      EXPECT_EQ(c->get_name(), "SchulteCell" + std::to_string(c->value));
      EXPECT_EQ(c->get_theme_font_size("font_size"), schulte::font_size(size));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), size * size);
    // With size² cells, a smallest value of 1, a largest of size² and no repeats, each number must
    // be there exactly once.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    // The old cells are gone from the grid.
    EXPECT_EQ(f.board->get_child_count(), size * size);
  }
}

TEST(SchulteBoardTest, AWrongCellStaysRedUntilAFifthOfASecondAfterItsLastWrongTap) {
  Fixture f;
  f.board->reset(3);
  SchulteCell* cell = f.board->cell_of(5);
  f.press(5);
  EXPECT_EQ(cell->get_modulate(), SchulteCell::ERROR_TINT);
  f.ht.advance_seconds(0.1);
  f.press(5);
  f.ht.advance_seconds(0.15);  // 0.25 s after the first, 0.15 after the second
  EXPECT_EQ(cell->get_modulate(), SchulteCell::ERROR_TINT);
  // Now 0.25 s after the second tap, past the fifth of a second, so the tint is back to white.
  f.ht.advance_seconds(0.1);
  EXPECT_EQ(cell->get_modulate(), (engine::Color{1, 1, 1, 1}));
  // The cell stops its per-frame work once the tint is gone.
  EXPECT_FALSE(cell->is_processing());
}

TEST(SchulteGameTest, AFinishedGridScoresByTimeStoresTheBestAndPays) {
  Fixture f;
  f.start(3);
  f.press(1);
  f.press(2);
  // Placed after two right taps so that both penalties count in full: 20 - 10 - 10 = 0. At the
  // start they would have been swallowed by the floor at 0.
  f.press(7);  // two wrong taps after some right ones
  f.press(1);  // already found
  f.ht.advance_seconds(70);
  // Numbers 3 to 9 bring 7 × 10 = 70 points, and 70 s is slow enough for the lowest factor.
  f.solve(3);
  ASSERT_TRUE(f.wait_stopped());
  ASSERT_EQ(f.stopped.size(), 1u);
  const Dictionary& d = f.stopped[0];
  EXPECT_NEAR(d.get("score").as_float(0), 35, 0.1);  // 70 points × 0.5
  // This is the best from before the game. The default of -1 tells a missing key from a real 0.
  EXPECT_EQ(d.get("highscore").as_float(-1), 0);
  EXPECT_NEAR(d.get("elapsed_time").as_float(0), 70, 0.05);
  const Dictionary reward = d.get("reward").as_dictionary();
  EXPECT_EQ(int(reward.get("coin").as_float(0)), 1);
  EXPECT_EQ(reward.get("tcg").as_int(-1), 0);
  EXPECT_NEAR(schulte::best_of(f.game->record, 3), 35, 0.1);
  // Taps after the end change nothing.
  f.press(1);
  EXPECT_EQ(f.board->score(), 70);
}

TEST(SchulteGameTest, OnlyABetterScoreReplacesTheBestAndTheEndShowsTheEarlierOne) {
  Fixture f;
  f.game->record = schulte::default_record();
  schulte::set_best(f.game->record, 3, 450);
  // Puts the best into the stored file as well, which is read back below.
  f.game->_save_record();
  f.start(3);
  EXPECT_EQ(f.game->highscore, 450);
  f.solve();  // no time passes: 90 × 5 = 450, a tie
  ASSERT_TRUE(f.wait_stopped());
  EXPECT_EQ(f.stopped.back().get("highscore").as_float(0), 450);
  // File writes are queued, so they have to be finished before the file is opened.
  engine::flush_file_writes();
  std::ifstream in(f.dir.file("records/g_schulte_table.json"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("450"), std::string::npos) << text;
  // A size the stored record lacks starts at 0 and is added when beaten.
  f.game->restart_async().detach();
  f.ht.advance_frames(5);
  // Replaces the record with one that knows only size 3, so size 4 has to be added without
  // disturbing it.
  f.game->record = Dictionary{{"number", Dictionary{{"3", 450.0}}}};
  f.start(4);
  EXPECT_EQ(f.game->highscore, 0);
  f.ht.advance_seconds(5);
  // All 16 numbers bring 160 points, and the time factor cannot bring that down to 0, so the
  // missing best is beaten.
  f.solve();
  ASSERT_TRUE(f.wait_stopped());
  EXPECT_GT(schulte::best_of(f.game->record, 4), 0);
  EXPECT_DOUBLE_EQ(schulte::best_of(f.game->record, 3), 450);
}

}  // namespace
}  // namespace app

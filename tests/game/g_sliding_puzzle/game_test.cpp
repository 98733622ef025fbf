// The Sliding Puzzle battle: combo damage and its particles, the move's damage and time, the time
// bank, enemy changes, the pop pitch, rewards, saves around a defeat, revive, and the ends of a
// countdown spent during a drag.
#include "game/g_sliding_puzzle/g_sliding_puzzle.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/testing/headless_tree.h"
#include "engine/ui/control.h"
#include "game/g_sliding_puzzle/sp_board.h"
#include "game/g_sliding_puzzle/sp_enemy.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "global/services/record_manager.h"
#include "global/services/save_game_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Ref;
using E = SpElement;
using State = Game::State;

// Makes the game's reward method callable from the tests without changing what it does.
class Probe : public GSlidingPuzzle {
 public:
  using GSlidingPuzzle::_get_reward;
};

struct Fixture {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  Ref<GameInfo> info = engine::make_ref<GameInfo>();
  engine::Random random{35};
  SpBoard* board = nullptr;
  engine::Control* container = nullptr;
  Probe* game = nullptr;
  std::vector<Dictionary> stopped;
  // The hit points and maximum sent with each enemy refresh, oldest first.
  std::vector<std::pair<int64_t, int64_t>> refreshed;
  int moves = 0;
  // Orbs for the combos the tests make up, as the board would send them.
  std::vector<std::unique_ptr<SpOrb>> orbs;

  // The game gets its board, container, info and random source before it joins the tree, which
  // then owns it; the pointer kept here only refers to it.
  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    ht.root()->add_new_child<SaveGameManager>();
    info->set_name("g_sliding_puzzle");
    board = ht.root()->add_new_child<SpBoard>();
    board->set_random(&random);
    container = ht.root()->add_new_child<engine::Control>("EnemyContainer");
    container->set_size({300, 300});
    auto g = std::make_unique<Probe>();
    g->game_info = info;
    g->board = board;
    g->enemy_container = container;
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->enemy_refreshed.connect([this](int64_t hp, int64_t max) {
      refreshed.push_back({hp, max});
    });
    game->move_completed.connect([this] { ++moves; });
  }
  // Starts from a made-up save, so a test can choose the clock, the enemy and its hit points. The
  // number counts from 0: 1 is the second enemy, with a maximum of 200.
  void start(double countdown, int64_t num, E element, int64_t hp, int64_t score = 0) {
    auto s = engine::make_ref<SpSnapshot>();
    s->score = score;
    s->countdown = countdown;
    s->enemy_num = num;
    s->enemy_element = element;
    s->enemy_hp = hp;
    // Adding the row i / 6 shifts each row by one, which gives a checkerboard of two elements
    // without lines. With i % 2 alone the six columns would each be filled with one element.
    for (int i = 0; i < SpRules::CELL_COUNT; ++i)
      s->board[size_t(i)] = int8_t((i + i / 6) % 2 ? 1 : 3);
    start(s);
  }
  // A null snapshot leaves the key out, so the game starts without a save.
  void start(Ref<SpSnapshot> s) {
    Dictionary data;
    if (s) data["snapshot"] = s;
    game->start_async(data).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
  }
  // A combo of n orbs of the element (r of them reinforced), then its particle flight.
  void combo(E element, int n = 3, int r = 0) {
    // The list holds plain pointers, while the fixture owns the orbs until it ends, so they stay
    // valid for as long as the flights may need them.
    std::vector<SpOrb*> list;
    for (int i = 0; i < n; ++i) {
      orbs.push_back(std::make_unique<SpOrb>());
      orbs.back()->element = element;
      orbs.back()->set_reinforced(i < r);
      list.push_back(orbs.back().get());
    }
    board->combo_made.emit(list);
  }
  // A combo's damage joins only when its flight lands, so the wait must come first or the move
  // would be settled without it. init_combo is the number of combos in the first pass, before any
  // cascade.
  void end_move(int init_combo) {
    ht.advance_seconds(0.3);  // the flights land
    board->move_completed.emit(init_combo);
  }
};

TEST(GSlidingPuzzleTest, OneThreeComboAgainstItsOwnAndABeatenElement) {
  {
    Fixture f;
    f.start(30, 0, E::FIRE, 100);
    f.combo(E::FIRE);
    EXPECT_EQ(f.game->damage(), 0);  // joins when the flight ends
    f.ht.advance_seconds(0.3);
    // Three fire orbs against a fire enemy count double, 3 × 2 = 6; against the earth enemy below
    // the same combo gives 3.
    EXPECT_EQ(f.game->damage(), 6);
    EXPECT_FLOAT_EQ(f.game->last_particle_scale(), 1.0f);
    f.end_move(1);
    EXPECT_EQ(f.game->score(), 6);
    EXPECT_EQ(f.game->enemy()->hp, 94);
    // A move with one combo in its first pass costs 2 s.
    EXPECT_DOUBLE_EQ(f.game->countdown(), 28);
    EXPECT_EQ(f.game->damage(), 0);
    EXPECT_EQ(f.game->combo(), 0);
    EXPECT_EQ(f.moves, 1);
  }
  {
    Fixture f;
    f.start(30, 0, E::EARTH, 100);
    f.combo(E::FIRE);
    f.end_move(1);
    EXPECT_EQ(f.game->score(), 3);
    EXPECT_FLOAT_EQ(f.game->last_particle_scale(), 5.0f);
  }
}

// Damage is summed over the move and multiplied by its number of combos: (3 + 3 + 3) × 3 = 27. The
// cost depends on the first pass only, so two combos there cost 1 s and the cascade changes
// nothing.
TEST(GSlidingPuzzleTest, CascadesMultiplyTheMoveAndTheFirstPassSetsTheCost) {
  Fixture f;
  f.start(30, 3, E::DARK, 400);
  f.combo(E::FIRE);
  f.combo(E::WATER);
  f.combo(E::EARTH);  // the cascade
  f.end_move(2);
  EXPECT_EQ(f.game->score(), 27);
  EXPECT_DOUBLE_EQ(f.game->countdown(), 29);
  // Reinforced orbs add two each.
  f.combo(E::LIGHT, 5, 2);
  f.end_move(1);
  // Five orbs, two of them reinforced, give 5 + 2 × 2 = 9, times one combo.
  EXPECT_EQ(f.game->score(), 27 + 9);
}

TEST(GSlidingPuzzleTest, TimeCombosWinTimeBackNeverAbove30) {
  struct Case {
    double before, after;
  };
  // The move costs 1 s and the time combo returns 2.4 s: 20 - 1 + 2.4 = 21.4, and 29.5 would reach
  // 30.9 but stops at 30. From 0.5 the cost first empties the clock to 0 and then 2.4 is added;
  // without that floor the result would be 1.9.
  for (Case c : {Case{20, 21.4}, Case{29.5, 30}, Case{0.5, 2.4}}) {
    Fixture f;
    f.start(c.before, 0, E::FIRE, 100);
    f.combo(E::TIME);
    f.combo(E::WATER);
    f.end_move(2);
    EXPECT_NEAR(f.game->countdown(), c.after, 1e-9) << c.before;
    EXPECT_EQ(f.game->state(), State::STARTED);  // the bank kept even a spent clock alive
  }
}

TEST(GSlidingPuzzleTest, DefeatingEnemyTwoBringsEnemyThreeAndTheSaveResumesIt) {
  Fixture f;
  f.start(30, 1, E::DARK, 3);
  ASSERT_EQ(f.refreshed.back(), (std::pair<int64_t, int64_t>{3, 200}));
  // Taken before the defeat, because the next enemy's element must differ from the last one drawn,
  // not from the restored DARK.
  const E last = f.game->last_drawn_element();
  EXPECT_EQ(last, E::FIRE);  // a restored element does not count as drawn
  f.combo(E::WATER, 4);      // 4 damage, 1 surplus lost
  f.end_move(1);
  EXPECT_EQ(f.game->enemy_number(), 3);
  // The new enemy starts at full hit points, so the extra point of damage is not carried over,
  // though the score counts all 4.
  EXPECT_EQ(f.refreshed.back(), (std::pair<int64_t, int64_t>{300, 300}));
  const E drawn = f.game->enemy()->element;
  EXPECT_NE(drawn, E::TIME);
  EXPECT_NE(drawn, last);
  EXPECT_EQ(f.game->last_drawn_element(), drawn);
  // Tinted with its element's colour through its material.
  EXPECT_EQ(f.game->enemy()->get_material()->get_color("modulate"), f.game->get_color(drawn));
  EXPECT_EQ(f.game->score(), 4);
  auto snap = f.game->create_snapshot();
  // The save counts enemies from 0, so enemy number 3 is stored as 2.
  EXPECT_EQ(snap->enemy_num, 2);
  EXPECT_EQ(snap->enemy_hp, 300);
  EXPECT_EQ(snap->enemy_element, drawn);
  // Resumed: the same enemy at full hit points.
  Fixture g;
  // The save holds the current hit points but not the maximum, which follows from the enemy's
  // number: 2 gives 300.
  g.start(snap);
  EXPECT_EQ(g.refreshed.back(), (std::pair<int64_t, int64_t>{300, 300}));
  EXPECT_EQ(g.game->enemy_number(), 3);
  EXPECT_EQ(g.game->score(), 4);
}

TEST(GSlidingPuzzleTest, PopPitchIsCappedAtFive) {
  Fixture f;
  f.start(30, 0, E::FIRE, 100);
  f.combo(E::WATER);
  EXPECT_DOUBLE_EQ(f.game->last_pop_pitch(), 1.0);
  // All 41 combos belong to one move, since move_completed is not sent, so the pitch keeps rising
  // until it meets the cap.
  for (int i = 0; i < 40; ++i) f.combo(E::WATER);
  EXPECT_DOUBLE_EQ(f.game->last_pop_pitch(), 5.0);
}

TEST(GSlidingPuzzleTest, RewardPaysHundredthsAndPullsPerFiftyCoins) {
  Fixture f;
  struct Case {
    int64_t score, coin, tcg;
  };
  // Both divisions drop the remainder: 4999 gives 49 coins and no pull, 5000 gives 50 and one.
  for (Case c : {Case{999, 9, 0}, Case{4999, 49, 0}, Case{5000, 50, 1}, Case{0, 0, 0}}) {
    const Dictionary r = f.game->_get_reward(Dictionary{{"score", c.score}});
    EXPECT_EQ(r.get("coin").as_int(-1), c.coin) << c.score;
    EXPECT_EQ(r.get("tcg").as_int(-1), c.tcg) << c.score;
  }
}

TEST(GSlidingPuzzleTest, TheLastMoveStopsTheGameAndReviveGivesFifteenSeconds) {
  Fixture f;
  // The save brings 50 points and the combo adds 3, which makes the 53 below.
  f.start(1, 0, E::FIRE, 100, 50);
  f.combo(E::WATER);
  f.end_move(1);  // costs 2 s of the 1 left
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }));
  ASSERT_EQ(f.stopped.size(), 1u);
  EXPECT_EQ(f.stopped[0].get("score").as_int(), 53);
  // The report carries the high score from before this game, while the game itself already holds
  // the new one.
  EXPECT_EQ(f.stopped[0].get("highscore").as_int(), 0);
  EXPECT_EQ(f.game->highscore(), 53);
  EXPECT_EQ(f.moves, 1);  // the page saves the finished game
  // The clock stops at 0 and is not saved as -1.
  EXPECT_DOUBLE_EQ(f.game->create_snapshot()->countdown, 0);
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  EXPECT_DOUBLE_EQ(f.game->countdown(), 15);
  EXPECT_EQ(f.game->score(), 53);
}

TEST(GSlidingPuzzleTest, TheCountdownRunsOnlyWhileHeldAndADragWithoutSwapEndsASpentGame) {
  Fixture f;
  f.start(0.5, 0, E::FIRE, 100);
  f.ht.advance_seconds(1);
  EXPECT_DOUBLE_EQ(f.game->countdown(), 0.5);  // nothing held
  f.board->pick_up(14);
  // Picking up an orb starts the clock, even before anything is swapped.
  EXPECT_TRUE(f.game->is_counting_down());
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STOPPED; }, 2));
  // Running out of time also lets go of the orb, so no drag is left over.
  EXPECT_EQ(f.board->get_dragged_orb(), nullptr);
  EXPECT_FALSE(f.game->is_counting_down());
  EXPECT_EQ(f.moves, 1);  // the page writes the save, countdown 0
  EXPECT_DOUBLE_EQ(f.game->create_snapshot()->countdown, 0);
  ASSERT_EQ(f.stopped.size(), 1u);
  // A spent countdown with a swap ends through the move instead.
  Fixture g;
  g.start(0.2, 0, E::FIRE, 100);
  g.board->pick_up(0);
  // Takes the held orb from cell 0 into the cell to its right, so a swap has been made when the
  // 0.2 s run out.
  g.board->set_pointer({180, 60});
  ASSERT_TRUE(g.ht.advance_until([&] { return g.game->state() == State::STOPPED; }, 3));
  EXPECT_EQ(g.moves, 1);
  // The spent clock and the finished move both lead to the end, yet the game may stop only once.
  EXPECT_EQ(g.stopped.size(), 1u);
}

}  // namespace
}  // namespace app

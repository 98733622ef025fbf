/*
 * Plays whole rounds of the game on its board through the shared fixture, with simulated time
 * moved forward by hand. Stones go in by pressing the cells' own buttons, so input, turn passing
 * and the bot's reply all run as in play. The tests then compare the game's state and turn with
 * the board's stone count and current player. Timing tests step to just before and just after a
 * wait, so changing a pause length means changing their numbers too.
 */
#include "game/g_gomoku/g_gomoku.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/duo_game_fixture.h"

namespace app {

// Outside the unnamed namespace: the shared fixture template is instantiated with it.
class GomokuProbe : public GGomoku {
 public:
  using GGomoku::_get_reward;
};

namespace {

using engine::Dictionary;
using State = Game::State;

struct GomokuGame : testsupport::DuoGameFixture<GomokuProbe, GomokuBoard> {
  void tap(int row, int col) {
    board->get_cell(row, col)->_button->press();
    ht.advance_frames(2);
  }
};

// The difficulty is null for two people, and the flat 2 coins come without looking at the result.
// Against a bot the coins depend on a win: hard pays 20 when beaten and 0 for any other ending.
TEST_F(GomokuGame, RewardsByModeResultAndDifficulty) {
  struct Case {
    const char* name;
    bool pve;
    engine::Ref<Difficulty> difficulty;
    bool won;
    int64_t coins, pulls;
  };
  const Case cases[] = {
      {"two people, won", false, nullptr, true, 2, 0},
      {"two people, any other ending", false, nullptr, false, 2, 0},
      {"easy bot beaten", true, Difficulty::EASY, true, 5, 1},
      {"moderate bot beaten", true, Difficulty::MODERATE, true, 10, 1},
      {"hard bot beaten", true, Difficulty::HARD, true, 20, 1},
      {"lost or drawn against the hard bot", true, Difficulty::HARD, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one game, so a round left over from the previous case is ended before the
    // next start.
    restart_if_started();
    start(c.pve ? pve(c.difficulty, Player::P1) : pvp());
    const Dictionary reward = game->_get_reward({{"won", c.won}});
    EXPECT_EQ(reward.get("coin").as_int(), c.coins);
    EXPECT_EQ(reward.get("tcg").as_int(), c.pulls);
  }
}

TEST_F(GomokuGame, TheBotOnP1OpensAnywhereWithoutItsPauseBeforeTheRoundStarts) {
  game->start_async(pve(Difficulty::EASY, Player::P2)).detach();
  // The board's reset waits 0.4 s; the opening stone follows without the easy bot's 0.5 s.
  ht.advance_seconds(0.3);
  EXPECT_EQ(game->state(), State::STARTING);
  // Now 0.5 s in: past the 0.4 s reset, but well short of the 0.9 s that an added bot pause would
  // need.
  ht.advance_seconds(0.2);
  ASSERT_EQ(game->state(), State::STARTED);
  EXPECT_EQ(board->rules().stone_count(), 1);
  EXPECT_EQ(game->play_stack().size(), 1u);
  EXPECT_EQ(game->turn(), GGomoku::Turn::P2);
  EXPECT_EQ(board->current_player(), Player::P2);
}

TEST_F(GomokuGame, TheEasyBotsPauseStandsStillWhileTheGameIsPaused) {
  start(pve(Difficulty::EASY, Player::P1));
  tap(6, 6);
  ASSERT_EQ(game->turn(), GGomoku::Turn::P2);  // the bot's pause has begun
  game->pause();
  ht.advance_seconds(2);
  EXPECT_EQ(board->rules().stone_count(), 1);
  game->unpause();
  // Still short of 0.5 s, so no stone yet; had the 2 s spent paused counted, the bot would have
  // played already. The next 0.2 s crosses the limit.
  ht.advance_seconds(0.4);
  EXPECT_EQ(board->rules().stone_count(), 1);
  ht.advance_seconds(0.2);
  EXPECT_EQ(board->rules().stone_count(), 2);
  EXPECT_EQ(game->turn(), GGomoku::Turn::P1);
}

TEST_F(GomokuGame, AWonRoundDrawsTheLineThroughTheStoneCentresPastBothEnds) {
  start(pvp());
  for (int c = 2; c <= 5; ++c) {
    tap(6, c);
    tap(7, c);
  }
  // A press on a stone does nothing.
  tap(7, 5);
  // If the press on the taken cell had passed the turn, the winning tap below would lay P2's
  // stone.
  EXPECT_EQ(board->current_player(), Player::P1);
  tap(6, 6);
  ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STOPPED; }, 2));
  ASSERT_EQ(stopped.size(), 1u);
  const Dictionary& d = stopped[0];
  EXPECT_TRUE(d.get("won").as_bool());
  EXPECT_EQ(d.get("winner").as_int(), Player::P1);
  EXPECT_EQ(d.get("head").as_vector2i(), engine::Vector2i(6, 6));  // (col, row)
  EXPECT_EQ(d.get("tail").as_vector2i(), engine::Vector2i(2, 6));
  EXPECT_EQ(d.get("difficulty").as_object<Difficulty>(), Difficulty::EASY);
  ASSERT_TRUE(line->is_visible());
  const float s = GomokuCell::SIZE;
  const engine::Vector2 head_centre{20 + 6 * s + s / 2, 300 + 6 * s + s / 2};
  const engine::Vector2 tail_centre{20 + 2 * s + s / 2, 300 + 6 * s + s / 2};
  ASSERT_EQ(line->get_point_count(), 2);
  // The head is the right-hand end here, so the extra 24 is added at the head and subtracted at
  // the tail.
  EXPECT_FLOAT_EQ(line->get_points()[0].x, head_centre.x + 24);
  EXPECT_FLOAT_EQ(line->get_points()[0].y, head_centre.y);
  EXPECT_FLOAT_EQ(line->get_points()[1].x, tail_centre.x - 24);
  EXPECT_DOUBLE_EQ(line->get_ratio(), 1.0);
  // A restart hides it again.
  game->restart_async().detach();
  ht.advance_frames(1);
  EXPECT_FALSE(line->is_visible());
}

}  // namespace
}  // namespace app

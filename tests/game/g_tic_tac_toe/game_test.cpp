#include "game/g_tic_tac_toe/g_tic_tac_toe.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/pages/home/g_tic_tac_toe/t3_end_game_overlay.h"
#include "global/services/tween_manager.h"
#include "support/duo_game_fixture.h"

namespace app {

// Outside the unnamed namespace: the shared fixture template is instantiated with it.
class T3Probe : public GTicTacToe {
 public:
  using GTicTacToe::_get_reward;
  using GTicTacToe::_result;
};

namespace {

using engine::Dictionary;
using State = Game::State;

struct T3Game : testsupport::DuoGameFixture<T3Probe, T3Board> {
  void tap(int row, int col) {
    board->get_cell(row, col)->press();
    ht.advance_frames(2);
  }
  // Marks laid at once from three rows of 'X', 'O' and '.'; P1 to move.
  void lay(const char* rows) {
    for (int i = 0; i < T3Rules::CELL_COUNT; ++i) {
      if (rows[i] == '.') continue;
      board->rules().take_free(i);
      board->rules().set_player(i, rows[i] == 'X' ? Player::P1 : Player::P2);
      board->get_cell(i / 3, i % 3)->player = rows[i] == 'X' ? Player::P1 : Player::P2;
    }
  }
};

TEST_F(T3Game, RewardsAndTitlesByModeAndResult) {
  struct Case {
    const char* name;
    bool pve;
    int winner;
    bool by_bot;
    int64_t coins;
    const char* title;
  };
  const Case cases[] = {
      {"two people, a win", false, Player::P2, false, 1, ":VICTORY"},
      {"two people, a draw", false, Player::NONE, false, 1, ":TIED"},
      {"against the bot, the person wins", true, Player::P1, false, 1, ":VICTORY"},
      {"against the bot, the bot wins", true, Player::P2, true, 0, ":DEFEAT"},
      {"against the bot, a draw", true, Player::NONE, false, 0, ":TIED"},
  };
  auto* end = ht.root()->add_child(std::make_unique<T3EndGameOverlay>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart_if_started();
    start(c.pve ? pve(Difficulty::EASY, Player::P1) : pvp());
    const Dictionary data = game->_result(c.winner, c.by_bot);
    const Dictionary reward = game->_get_reward(data);
    EXPECT_EQ(reward.get("coin").as_int(), c.coins);
    EXPECT_EQ(reward.get("tcg").as_int(), 0);
    Dictionary shown = data;
    shown["reward"] = reward;
    end->render(shown);
    EXPECT_EQ(end->get_title(), c.title);
    EXPECT_EQ(end->_p1_rect->is_visible(), c.winner != Player::P2);
    EXPECT_EQ(end->_p2_rect->is_visible(), c.winner != Player::P1);
  }
}

TEST_F(T3Game, TheBotOnP1MarksARandomCellHalfASecondAfterTheRoundStarts) {
  std::vector<int> first;
  for (int round = 0; round < 12; ++round) {
    restart_if_started();
    // Started at once; the bot's turn has begun and its first mark waits for its delay.
    start(pve(Difficulty::HARD, Player::P2));
    EXPECT_EQ(board->rules().free_cells().size(), 9u);
    ht.advance_seconds(0.45);
    EXPECT_EQ(board->rules().free_cells().size(), 9u);
    ht.advance_seconds(0.1);
    ASSERT_EQ(board->rules().free_cells().size(), 8u);
    EXPECT_EQ(game->play_stack().size(), 1u);
    EXPECT_EQ(game->turn(), GTicTacToe::Turn::P2);
    first.push_back(T3Rules::index(game->play_stack()[0].row, game->play_stack()[0].col));
  }
  // Random, also for the hard bot: not always the same cell.
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), long(first.size()));
  // The person takes it back and the bot marks again.
  ASSERT_TRUE(game->undo());
  ht.advance_frames(2);
  EXPECT_TRUE(game->play_stack().empty());
  ht.advance_seconds(0.6);
  EXPECT_EQ(game->play_stack().size(), 1u);
  EXPECT_EQ(game->turn(), GTicTacToe::Turn::P2);
}

TEST_F(T3Game, ATakenBackMarkVanishesAtOnceAndTheTakeBackStillLastsItsTime) {
  ht.root()->add_new_child<TweenManager>();
  start(pvp());
  tap(0, 0);
  ht.advance_seconds(0.2);
  T3Cell* cell = board->get_cell(0, 0);
  ASSERT_NE(cell->_texture_rect->get_texture(), nullptr);
  ASSERT_TRUE(game->undo());
  EXPECT_EQ(cell->_texture_rect->get_texture(), nullptr);
  ht.advance_seconds(0.06);
  EXPECT_EQ(game->turn(), GTicTacToe::Turn::UNDO);
  ht.advance_seconds(0.1);
  EXPECT_EQ(game->turn(), GTicTacToe::Turn::P1);
  EXPECT_EQ(board->rules().free_cells().size(), 9u);
}

TEST_F(T3Game, TheBotsPauseStandsStillWhileTheGameIsPaused) {
  start(pve(Difficulty::EASY, Player::P2));
  game->pause();
  ASSERT_TRUE(ht.tree().is_paused());
  ht.advance_seconds(2);
  EXPECT_EQ(board->rules().free_cells().size(), 9u);
  game->unpause();
  ht.advance_seconds(0.3);
  EXPECT_EQ(board->rules().free_cells().size(), 9u);
  ht.advance_seconds(0.3);
  EXPECT_EQ(board->rules().free_cells().size(), 8u);
}

TEST_F(T3Game, AfterTheBotsDecidingMarkAPressDuringTheLineChangesNothingAndUndoIsRefused) {
  ht.root()->add_new_child<TweenManager>();  // the line takes its 0.5 s
  start(pve(Difficulty::HARD, Player::P1));
  // X to move; after X at (2,0), O wins at once at (0,2) (its other move lets X win).
  lay("OO."
      "XXO"
      ".X.");
  tap(2, 0);
  ht.advance_seconds(0.8);  // X's mark, then the bot's pause and mark
  ASSERT_EQ(game->state(), State::STOPPING);
  ASSERT_EQ(board->rules().player_at(2), Player::P2);
  EXPECT_EQ(game->turn(), GTicTacToe::Turn::P1);  // the person's seat, as the bot's mark left it
  EXPECT_TRUE(line->is_visible());
  EXPECT_LT(line->get_ratio(), 1.0);
  tap(2, 2);
  EXPECT_EQ(board->rules().player_at(8), Player::NONE);
  EXPECT_FALSE(game->undo());
  ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STOPPED; }, 2));
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_FALSE(stopped[0].get("won").as_bool(true));
  EXPECT_EQ(stopped[0].get("winner").as_int(), Player::P2);
  EXPECT_EQ(line->line_material()->get_color("albedo"), PlayerUtils::get_modulate(Player::P2));
  EXPECT_DOUBLE_EQ(line->get_ratio(), 1.0);
  // Through the centres of the row's first and last cells, 75 px past each.
  const engine::Vector2 first = board->get_cell(0, 0)->get_global_rect().get_center();
  const engine::Vector2 last = board->get_cell(0, 2)->get_global_rect().get_center();
  ASSERT_EQ(line->get_point_count(), 2);
  EXPECT_FLOAT_EQ(line->get_points()[0].x, first.x - 75);
  EXPECT_FLOAT_EQ(line->get_points()[0].y, first.y);
  EXPECT_FLOAT_EQ(line->get_points()[1].x, last.x + 75);
  EXPECT_FALSE(game->undo());
  // A restart leaves the line until the next start hides it.
  game->restart_async().detach();
  ht.advance_frames(2);
  EXPECT_TRUE(line->is_visible());
  start(pvp());
  EXPECT_FALSE(line->is_visible());
}

}  // namespace
}  // namespace app

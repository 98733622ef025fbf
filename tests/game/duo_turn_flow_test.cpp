// The two-player turn flow on a fake board: turns, undo and its refusals, the bot's turns and
// their end, and what may still reach the turn machine once the round is decided or restarted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/headless_tree.h"
#include "game/player_utils.h"
#include "global/services/palettes/palette.h"
#include "support/duo_fake_game.h"

namespace app {
namespace {

using engine::Dictionary;
using testsupport::FakeDuoGame;
using State = Game::State;
using Turn = FakeDuoGame::Turn;

struct TurnFlow : ::testing::Test {
  engine::testing::HeadlessTree ht;
  FakeDuoGame* game = nullptr;

  void SetUp() override { game = make_game(); }
  virtual bool t3_style() const { return false; }
  FakeDuoGame* make_game() {
    auto g = std::make_unique<FakeDuoGame>();
    g->t3_style = t3_style();
    return ht.root()->add_child(std::move(g));
  }
  void start(Dictionary data) {
    game->start_async(std::move(data)).detach();
    ht.advance_frames(1);
  }
  void start_pvp() { start({{"mode", engine::Variant(Mode::PVP)}}); }
  void start_pve(int person) {
    start({{"mode", engine::Variant(Mode::PVE)},
           {"difficulty", engine::Variant(Difficulty::EASY)},
           {"player", int64_t(person)}});
  }
  void anim() { game->anim_end.emit(); }
  std::vector<int> stack() const { return game->play_stack(); }
};

TEST_F(TurnFlow, TwoPeopleAlternateAndUndoIsRefusedBeforeAMoveAndWhileAnimating) {
  start_pvp();
  ASSERT_EQ(game->state(), State::STARTED);
  EXPECT_FALSE(game->undo());  // nothing to take back
  EXPECT_TRUE(game->select(4));
  EXPECT_EQ(game->turn(), Turn::ANIM);
  // While the stone animates neither a press nor an undo gets in.
  EXPECT_FALSE(game->select(5));
  EXPECT_FALSE(game->undo());
  anim();
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_EQ(stack(), std::vector<int>{4});
  EXPECT_TRUE(game->undo());
  EXPECT_EQ(game->turn(), Turn::UNDO);
  EXPECT_FALSE(game->undo());  // during another undo
  EXPECT_FALSE(game->select(5));
  anim();
  // The seat that made the move moves again.
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(game->cells[4], Player::NONE);
  EXPECT_EQ(game->log,
            (std::vector<std::string>{"turn 1", "play 4 by 1", "turn 2", "take back 4", "turn 1"}));
}

// The rows against the bot run for both ways a bot turn ends.
struct BotTurnFlow : TurnFlow, ::testing::WithParamInterface<bool> {
  bool t3_style() const override { return GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(BotTurnEnds, BotTurnFlow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TicTacToe" : "Gomoku"; });

TEST_P(BotTurnFlow, AgainstTheBotUndoTakesBackTheReplyAndTheMoveAndIsRefusedInTheBotsTurn) {
  start_pve(Player::P1);
  EXPECT_EQ(game->bot_seat, Player::P2);
  ASSERT_TRUE(game->select(0));
  anim();
  EXPECT_EQ(game->turn(), Turn::P2);  // the bot thinks
  EXPECT_FALSE(game->undo());
  EXPECT_FALSE(game->select(3));
  game->bot_go.emit();
  EXPECT_FALSE(game->undo());  // its stone animates
  anim();
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(stack(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(game->undo());
  anim();
  anim();
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(game->cells, std::vector<int>(9, Player::NONE));
}

TEST_P(BotTurnFlow, WithThePersonOnP2TheBotOpensAndAnUndoMakesItMoveAgain) {
  start_pve(Player::P2);
  // Gomoku's bot opens while the game starts; Tic-tac-toe's once it has started.
  EXPECT_EQ(game->state(), t3_style() ? State::STARTED : State::STARTING);
  EXPECT_EQ(game->log.back(), "bot thinks");
  game->bot_go.emit();
  anim();
  ASSERT_EQ(game->state(), State::STARTED);
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_EQ(stack(), std::vector<int>{0});
  // The undo takes back the bot's opening stone alone, and the bot moves anew.
  EXPECT_TRUE(game->undo());
  anim();
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(game->log.back(), "bot thinks");
  game->bot_go.emit();
  anim();
  EXPECT_EQ(game->turn(), Turn::P2);
  EXPECT_EQ(stack(), std::vector<int>{0});
}

TEST_P(BotTurnFlow, OnceTheRoundIsDecidedNoPressOrUndoReachesTheMachine) {
  struct Case {
    const char* name;
    bool pve;
    bool bot_decides;
    bool won;
  };
  const Case cases[] = {{"two people", false, false, true},
                        {"the person's deciding move", true, false, true},
                        {"the bot's deciding move", true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ht.root()->remove_child(game).reset();
    game = make_game();
    game->deciding = {c.bot_decides ? 1 : 0};
    if (c.pve)
      start_pve(Player::P1);
    else
      start_pvp();
    ASSERT_TRUE(game->select(0));
    anim();
    if (c.bot_decides) {
      game->bot_go.emit();
      anim();
    }
    ASSERT_EQ(game->state(), State::STOPPING);  // the winner line and the end panel come
    ASSERT_EQ(game->stopped.size(), 1u);
    EXPECT_EQ(game->stopped[0].get("won").as_bool(), c.won);
    EXPECT_EQ(game->stopped[0].get("winner").as_int(), c.bot_decides ? 2 : 1);
    const size_t moves = game->log.size();
    EXPECT_FALSE(game->select(5));
    EXPECT_FALSE(game->undo());
    game->stop_gate.emit();
    EXPECT_EQ(game->state(), State::STOPPED);
    EXPECT_FALSE(game->select(5));
    EXPECT_FALSE(game->undo());
    EXPECT_EQ(game->log.size(), moves);
  }
}

TEST_P(BotTurnFlow, ARestartDuringTheBotsDelayLeavesTheNextRoundUntouched) {
  start_pve(Player::P1);
  ASSERT_TRUE(game->select(0));
  anim();
  ASSERT_EQ(game->log.back(), "bot thinks");
  game->pause();
  ASSERT_EQ(game->state(), State::PAUSED);
  game->restart_async().detach();
  ASSERT_EQ(game->state(), State::CONFIGURING);
  EXPECT_EQ(game->turn_machine(), nullptr);
  EXPECT_FALSE(game->select(3));  // no machine, no round
  // The old bot's wait ends while configuring: it was destroyed with its round.
  const size_t configuring = game->log.size();
  game->bot_go.emit();
  anim();
  EXPECT_EQ(game->log.size(), configuring);
  start_pve(Player::P1);
  const size_t before = game->log.size();
  // The old bot's wait ends: it must neither play nor move the new round's machine.
  game->bot_go.emit();
  anim();
  EXPECT_EQ(game->log.size(), before);
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(game->cells, std::vector<int>(9, Player::NONE));
  EXPECT_TRUE(game->select(2));
}

// With animations off every play and take-back ends inside the transition that starts it: the
// events it sends wait in the machine's queue, and the round moves on the same.
TEST_P(BotTurnFlow, WithAnimationsOffMovesAndUndosEndAtOnce) {
  game->instant = true;
  start_pve(Player::P1);
  ASSERT_TRUE(game->select(4));
  EXPECT_EQ(game->turn(), Turn::P2);  // the bot waits for its go
  game->bot_go.emit();
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_EQ(stack(), (std::vector<int>{4, 0}));
  EXPECT_TRUE(game->undo());
  EXPECT_EQ(game->turn(), Turn::P1);
  EXPECT_TRUE(stack().empty());
  EXPECT_EQ(game->cells, std::vector<int>(9, Player::NONE));
}

TEST(PlayerUtilsTest, SwapAndColoursOfTheSeats) {
  EXPECT_EQ(PlayerUtils::swap(Player::P1), Player::P2);
  EXPECT_EQ(PlayerUtils::swap(Player::P2), Player::P1);
  EXPECT_EQ(PlayerUtils::swap(Player::NONE), Player::NONE);
  EXPECT_EQ(PlayerUtils::swap(Player::P3), Player::NONE);
  const Palette defaults;
  EXPECT_EQ(PlayerUtils::get_modulate(Player::P1), defaults.color_1);
  EXPECT_EQ(PlayerUtils::get_modulate(Player::P2), defaults.color_2);
  EXPECT_EQ(PlayerUtils::get_modulate(Player::NONE), engine::colors::kWhite);
  EXPECT_EQ(PlayerUtils::get_modulate(Player::P4), engine::colors::kWhite);
}

}  // namespace
}  // namespace app

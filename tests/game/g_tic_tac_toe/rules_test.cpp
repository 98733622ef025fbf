#include "game/g_tic_tac_toe/t3_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/random.h"
#include "game/g_tic_tac_toe/t3_bot.h"
#include "game/player_utils.h"

namespace app {
namespace {

using R = T3Rules;

// A position from three rows of 'X' (P1), 'O' (P2) and '.'.
R board(const char* rows, int to_move = Player::P1) {
  R r;
  for (int i = 0; i < R::CELL_COUNT; ++i) {
    const char ch = rows[i];
    if (ch == '.') continue;
    r.take_free(i);
    r.set_player(i, ch == 'X' ? Player::P1 : Player::P2);
  }
  r.current_player = to_move;
  return r;
}

TEST(T3RulesTest, ResultsInLineOrderThenTheDraw) {
  struct Case {
    const char* name;
    const char* rows;
    std::optional<int> winner;
    std::vector<Cell> cells;
  };
  const Case cases[] = {
      {"the ninth mark completes a line: a win",
       "XOX"
       "OXO"
       "OXX",
       Player::P1,
       {{0, 0}, {1, 1}, {2, 2}}},
      {"a row beats a column",
       "XXX"
       "XOO"
       "XO.",
       Player::P1,
       {{0, 0}, {0, 1}, {0, 2}}},
      {"a column beats a diagonal",
       "XOO"
       "XO."
       "X.O",
       Player::P1,
       {{0, 0}, {1, 0}, {2, 0}}},
      {"the diagonal from the top-left",
       "OX."
       "XO."
       "X.O",
       Player::P2,
       {{0, 0}, {1, 1}, {2, 2}}},
      {"the diagonal from the top-right",
       ".XO"
       "XO."
       "O.X",
       Player::P2,
       {{0, 2}, {1, 1}, {2, 0}}},
      {"a full board without a line: a draw",
       "XOX"
       "XOO"
       "OXX",
       Player::NONE,
       {}},
      {"no line and a free cell: no result",
       "XO."
       "..."
       "...",
       std::nullopt,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<R::Result> r = board(c.rows).get_result();
    ASSERT_EQ(r.has_value(), c.winner.has_value());
    if (!r) continue;
    EXPECT_EQ(r->winner, *c.winner);
    EXPECT_EQ(r->winning_cells, c.cells);
  }
}

TEST(T3RulesTest, SilentPlayAndClearPassTheTurnAndAGivenBackCellJoinsAtTheEnd) {
  R r;
  r.play(4);
  EXPECT_EQ(r.player_at(4), Player::P1);
  EXPECT_EQ(r.current_player, Player::P2);
  r.play(4);  // not free: nothing
  EXPECT_EQ(r.current_player, Player::P2);
  r.clear(4);
  EXPECT_EQ(r.player_at(4), Player::NONE);
  EXPECT_EQ(r.current_player, Player::P1);
  EXPECT_EQ(r.free_cells().back(), 4);
  r.reset();
  EXPECT_EQ(r.free_cells().to_vector(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// Every line of play of the person against the hard bot, from both seats, the bot's opening on
// an empty board taken in each of its nine cells: the bot never loses.
TEST(T3BotTest, TheHardBotNeverLoses) {
  engine::Random random(1);
  for (int bot : {Player::P1, Player::P2}) {
    T3Bot hard(nullptr, bot, Difficulty::HARD, &random);
    int games = 0, lost = 0;
    std::function<void(R&)> walk = [&](R& r) {
      if (std::optional<R::Result> res = r.get_result()) {
        ++games;
        lost += res->winner == PlayerUtils::swap(bot);
        return;
      }
      if (r.current_player == bot) {
        std::vector<int> moves;
        if (r.free_cells().size() == size_t(R::CELL_COUNT))
          moves = r.free_cells().to_vector();  // the random opening: every cell
        else
          moves = {hard.get_best_move(r)};
        for (int m : moves) {
          r.play(m);
          walk(r);
          r.clear(m);
        }
        return;
      }
      for (int m : r.free_cells().to_vector()) {
        r.play(m);
        walk(r);
        r.clear(m);
      }
    };
    R r;
    walk(r);
    SCOPED_TRACE(bot == Player::P1 ? "bot on P1" : "bot on P2");
    EXPECT_GT(games, 100);
    EXPECT_EQ(lost, 0);
  }
}

TEST(T3BotTest, TheHardBotTakesTheLaterOfTwoForcedWins) {
  // O (the bot, P2) wins at once on the diagonal at (2,2); (0,1) instead threatens (0,2), (2,1)
  // and (2,2) at once, so X cannot stop a win two moves later, which the search counts higher.
  const R r = board(
      "O.."
      ".OX"
      "X..",
      Player::P2);
  engine::Random random(1);
  T3Bot hard(nullptr, Player::P2, Difficulty::HARD, &random);
  R::Cells cells = r.cells();
  cells[8] = Player::P2;
  EXPECT_EQ(R::search(cells, 0, true), -10);  // the win at once
  const int best = hard.get_best_move(r);
  cells = r.cells();
  cells[size_t(best)] = Player::P2;
  EXPECT_FALSE(R::result_of(cells).has_value()) << "the bot won at once at " << best;
  EXPECT_LE(R::search(cells, 0, true), -12);  // and still wins, later
}

TEST(T3BotTest, AModerateBotPlaysARandomCellAboutHalfTheTime) {
  // Five free cells: a random pick finds the best one time in five.
  const R r = board(
      "XOX"
      "O.."
      "...",
      Player::P1);
  engine::Random probe(1);
  const int best = T3Bot(nullptr, Player::P1, Difficulty::HARD, &probe).get_best_move(r);
  int best_picks = 0;
  const int n = 2000;
  for (uint64_t seed = 1; seed <= uint64_t(n); ++seed) {
    engine::Random random(seed);
    T3Bot moderate(nullptr, Player::P1, Difficulty::MODERATE, &random);
    best_picks += moderate.choose(r) == best;
  }
  // Half the time the best move, the other half a random cell.
  EXPECT_NEAR(double(best_picks) / n, 0.5 + 0.5 / 5, 0.04);
}

TEST(T3BotTest, OnAnEmptyBoardEveryDifficultyOpensOnARandomCell) {
  for (const auto& d : {Difficulty::EASY, Difficulty::MODERATE, Difficulty::HARD}) {
    SCOPED_TRACE(d->name);
    std::vector<int> seen(R::CELL_COUNT, 0);
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      engine::Random random(seed);
      T3Bot bot(nullptr, Player::P1, d, &random);
      ++seen[size_t(bot.choose(R()))];
    }
    for (int c = 0; c < R::CELL_COUNT; ++c) EXPECT_GT(seen[size_t(c)], 5) << "cell " << c;
  }
}

}  // namespace
}  // namespace app

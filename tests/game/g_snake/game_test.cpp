/*
 * Plays snake games without a screen and checks what a player would notice. Fixture wires board,
 * snake and game by hand in a headless tree, and its callbacks collect the stop dictionaries,
 * sounds and high scores. A test calls start(), lets time pass through the tree or turns the snake
 * with rotate(), then reads cells from the snake's rules. Steps come from the game's timer, so
 * several checks depend on exact moments within a step.
 */
#include "game/g_snake/g_snake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/os/os.h"
#include "engine/testing/headless_tree.h"
#include "global/services/record_manager.h"
#include "global/services/vibration/vibration_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Direction;
using engine::Vector2i;
using State = Game::State;

// Makes the inherited _get_reward public, so it can be called on a bare object with no tree and no
// started game.
class RewardProbe : public GSnake {
 public:
  using GSnake::_get_reward;
};

// Members are destroyed in reverse order, so the temporary directory is there before the tree and
// outlives it.
struct Fixture {
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Ref<GameInfo> info = engine::make_ref<GameInfo>();
  SnakeBoard* board = nullptr;
  Snake* snake = nullptr;
  GSnake* game = nullptr;
  std::vector<Dictionary> stopped;
  std::vector<std::string> sounds;
  std::vector<int64_t> highscores;

  Fixture() {
    engine::os().reset_for_tests();
    ht.root()->add_new_child<RecordManager>();
    ht.root()->add_new_child<VibrationManager>();
    info->set_name("g_snake");
    board = ht.root()->add_new_child<SnakeBoard>();
    snake = board->add_new_child<Snake>();
    board->snake = snake;
    // The game gets its info, board, snake and stop callback before add_child() hands it to the
    // tree. The signals are connected afterwards, so anything emitted while it is being added is
    // not recorded.
    auto g = std::make_unique<GSnake>();
    g->game_info = info;
    g->_board = board;
    g->_snake = snake;
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->sound_played.connect(game, [this](const std::string& s) { sounds.push_back(s); });
    game->highscore_updated.connect(game, [this](int64_t h) { highscores.push_back(h); });
  }
  ~Fixture() { engine::os().reset_for_tests(); }

  // Also used after restart_async(), once the state is CONFIGURING again. A failed ASSERT leaves
  // only this helper; the calling test runs on.
  void start(const engine::Ref<Difficulty>& d = Difficulty::EASY) {
    game->start_async(Dictionary{{"difficulty", engine::Variant(d)}}).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
    // Drops what the start itself caused, so a test's counts begin at zero.
    sounds.clear();
    engine::os().clear_vibrations();
  }
  Vector2i head() const { return snake->rules().head().cell; }
  double time_left() const { return game->_timer->get_time_left(); }
  int count(const std::string& sound) const {
    int n = 0;
    for (const auto& s : sounds) n += s == sound;
    return n;
  }
  // Steps until the game has stopped.
  void crash() {
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STOPPED; }, 30));
  }
};

TEST(GSnakeTest, ARefusedTurnMovesNothingKeepsTheStepTimeAndStillSounds) {
  Fixture f;
  f.start();
  f.ht.advance_seconds(0.1);
  const double left = f.time_left();
  // About 0.2 s of the 0.3 s step remain, so no timed step can be mistaken for a turn.
  ASSERT_GT(left, 0.1);
  for (Direction d : {Direction::RIGHT, Direction::LEFT}) f.game->rotate(d);
  EXPECT_EQ(f.head(), Vector2i(0, 0));
  EXPECT_DOUBLE_EQ(f.time_left(), left);
  EXPECT_EQ(f.count("pop"), 2);
  ASSERT_EQ(engine::os().vibrations().size(), 2u);
  for (const auto& v : engine::os().vibrations())
    EXPECT_EQ(v.duration_ms, VibrationManager::LIGHT_DURATION_MS);
}

TEST(GSnakeTest, ATurnMovesAtOnceAndTheNextStepComesAFullStepLater) {
  Fixture f;
  f.start();
  // Stops 0.1 s before the first timed step. Without a timer restart that step would fall within
  // the 0.25 s waited below; with a fresh 0.3 s it comes between 0.25 s and 0.35 s after the turn.
  f.ht.advance_seconds(0.2);
  ASSERT_EQ(f.head(), Vector2i(0, 0));
  f.game->rotate(Direction::UP);
  EXPECT_EQ(f.head(), Vector2i(0, -1));
  EXPECT_DOUBLE_EQ(f.time_left(), f.game->easy_step_time);
  EXPECT_EQ(f.snake->head()->grid_position(), Vector2i(0, -1));
  f.ht.advance_seconds(0.25);
  EXPECT_EQ(f.head(), Vector2i(0, -1));
  f.ht.advance_seconds(0.1);
  EXPECT_EQ(f.head(), Vector2i(0, -2));
}

TEST(GSnakeTest, TheStepTimeFollowsTheDifficulty) {
  const struct {
    engine::Ref<Difficulty> difficulty;
    double step;
  } cases[] = {{Difficulty::EASY, 0.3}, {Difficulty::MODERATE, 0.225}, {Difficulty::HARD, 0.15}};
  for (const auto& c : cases) {
    Fixture f;
    f.start(c.difficulty);
    EXPECT_DOUBLE_EQ(f.game->step_time(), c.step) << c.difficulty->name;
    // The step must fall within 0.02 s of its time: for HARD, none by 0.13 s and one by 0.17 s.
    f.ht.advance_seconds(c.step - 0.02);
    EXPECT_EQ(f.head(), Vector2i(0, 0)) << c.difficulty->name;
    f.ht.advance_seconds(0.04);
    EXPECT_EQ(f.head(), Vector2i(1, 0)) << c.difficulty->name;
  }
}

TEST(GSnakeTest, TurnsCountOnlyWhileStarted) {
  Fixture f;
  // Before the start a turn is ignored without a sound, unlike a refused turn during play.
  f.game->rotate(Direction::UP);
  EXPECT_TRUE(f.sounds.empty());
  f.start();
  f.game->pause();
  f.game->rotate(Direction::UP);
  EXPECT_EQ(f.head(), Vector2i(0, 0));
  EXPECT_EQ(f.count("pop"), 0);
  f.game->unpause();
  f.game->rotate(Direction::UP);
  EXPECT_EQ(f.head(), Vector2i(0, -1));
}

TEST(GSnakeTest, EatingScoresACrashStopsWithTheOldBestAndTheRecordTakesTheNew) {
  Fixture f;
  f.start();
  std::vector<int64_t> scores;
  f.game->score_updated.connect(f.game, [&](int64_t s) { scores.push_back(s); });
  // The cell right ahead of the head, so the first step, at 0.3 s, eats it.
  f.snake->rules().set_fruit({1, 0});
  f.ht.advance_seconds(0.31);
  EXPECT_EQ(f.game->get_score(), 1);
  EXPECT_EQ(scores, (std::vector<int64_t>{1}));
  EXPECT_EQ(f.count("crunch"), 1);
  EXPECT_EQ(f.snake->unit_count(), 6);
  ASSERT_TRUE(f.board->has_fruit());
  EXPECT_FALSE(f.snake->rules().is_occupied(f.board->fruit_position()));
  EXPECT_TRUE(f.board->get_fruit()->is_visible());
  // Keep the fruit off the path to the wall.
  f.snake->rules().set_fruit({0, 5});
  f.crash();
  ASSERT_EQ(f.stopped.size(), 1u);
  // The stop dictionary carries the best from before this game, 0, while get_highscore() and the
  // record hold the new 1.
  EXPECT_EQ(f.stopped[0].get("score").as_int(-1), 1);
  EXPECT_EQ(f.stopped[0].get("highscore").as_int(-1), 0);
  EXPECT_EQ(f.game->get_highscore(), 1);
  EXPECT_EQ(f.highscores.back(), 1);
  EXPECT_EQ(f.game->record.get(":EASY", 0).as_int(0), 1);
  EXPECT_EQ(f.count("lost"), 1);
  EXPECT_FALSE(f.board->get_fruit()->is_visible());
  EXPECT_EQ(f.head(), Vector2i(8, 0));

  // The revive backs up three plain steps and play goes on.
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  EXPECT_EQ(f.head(), Vector2i(5, 0));
  EXPECT_EQ(f.snake->unit_count(), 6);
  EXPECT_TRUE(f.board->get_fruit()->is_visible());
  f.game->rotate(Direction::DOWN);
  EXPECT_EQ(f.head(), Vector2i(5, 1));

  // From the pause, a new game; a worse one keeps the record.
  f.game->pause();
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  EXPECT_EQ(f.game->dispatcher(), nullptr);
  f.start();
  EXPECT_EQ(f.game->get_highscore(), 1);
  // With nothing to eat on the way to the wall, this game ends below the recorded 1.
  f.snake->rules().clear_fruit();
  f.crash();
  EXPECT_EQ(f.stopped.back().get("highscore").as_int(-1), 1);
  EXPECT_EQ(f.game->record.get(":EASY", 0).as_int(0), 1);
}

TEST(GSnakeTest, OnAFullBoardTheFruitStaysHiddenAndPlayGoesOn) {
  Fixture f;
  f.start();
  // Every cell row by row, turning at the walls, but the last one: the head stands next to it.
  std::vector<Vector2i> path;
  // 27 rows of 17 cells make 459. The last row ends at (8, 13), the one cell pop_back() leaves
  // free for the fruit.
  for (int y = -13; y <= 13; ++y)
    for (int i = 0; i < 17; ++i) path.push_back({(y + 13) % 2 == 0 ? i - 8 : 8 - i, y});
  path.pop_back();
  // assign() takes the head first, hence the reversed path.
  ASSERT_TRUE(f.snake->assign({path.rbegin(), path.rend()}));
  ASSERT_EQ(f.snake->rules().head().cell, Vector2i(7, 13));
  f.snake->rules().set_fruit({8, 13});
  // Shortens the wait so that two frames are enough for the step that fills the board.
  f.game->_timer->start(0.01);
  f.ht.advance_frames(2);
  EXPECT_EQ(f.game->get_score(), 1);
  EXPECT_EQ(f.snake->unit_count(), 459);
  EXPECT_FALSE(f.board->has_fruit());
  EXPECT_FALSE(f.board->get_fruit()->is_visible());
  EXPECT_EQ(f.game->state(), State::STARTED);
  // The next step runs into the wall.
  f.crash();
}

TEST(GSnakeTest, TheRewardIsHalfTheScoreAndAPullPerFiftyCoins) {
  const struct {
    int64_t score, coins, pulls;
  } cases[] = {{0, 0, 0},    {1, 0, 0},     {2, 1, 0}, {99, 49, 0},
               {100, 50, 1}, {201, 100, 2}, {-5, 0, 0}};
  RewardProbe probe;
  for (const auto& c : cases) {
    // Both divisions round down: a score of 201 gives 100 coins and 2 pulls, 99 gives 49 coins and
    // none. A negative score gives zero, and the -1 default makes a missing key fail.
    const Dictionary r = probe._get_reward(Dictionary{{"score", c.score}});
    EXPECT_EQ(r.get("coin").as_int(-1), c.coins) << c.score;
    EXPECT_EQ(r.get("tcg").as_int(-1), c.pulls) << c.score;
  }
}

}  // namespace
}  // namespace app

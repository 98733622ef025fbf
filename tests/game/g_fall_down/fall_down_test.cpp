// Fall Down: the rising speed of each mode, the spacing of the rows placed during play, a brick
// scoring once until it has left the screen, the end at every side, the revive's speed and the
// records of both modes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/io/file_writer.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "game/g_fall_down/fd_rules.h"
#include "game/g_fall_down/g_fall_down.h"
#include "global/services/record_manager.h"
#include "support/temp_user_dir.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Vector2;
using State = Game::State;

TEST(FdRulesTest, SpeedSpacingAndKeys) {
  // The flag tells whether the speed holds. Without it, 100 px/s gains 5 for each of 2 seconds and
  // reaches 110; with it, the speed stays at 100.
  EXPECT_DOUBLE_EQ(fd::rising_speed_after(100, 2, false, 5), 110);
  EXPECT_DOUBLE_EQ(fd::rising_speed_after(100, 2, true, 5), 100);
  // Spacing grows in proportion to the speed over the starting speed: 80 * 200 / 100 = 160 px.
  EXPECT_DOUBLE_EQ(fd::row_spacing(80, 200, 100), 160);
  EXPECT_DOUBLE_EQ(fd::row_spacing(80, 100, 100), 80);
  // A press wins over the other key even while that one is held. A release falls back to the other
  // key if it is still held, and to 0 if not.
  struct Key {
    bool left, pressed, other_held;
    int direction;
  } keys[] = {
      {true, true, false, -1},  {true, true, true, -1},   {true, false, true, 1},
      {true, false, false, 0},  {false, true, false, 1},  {false, true, true, 1},
      {false, false, true, -1}, {false, false, false, 0},
  };
  for (const Key& k : keys)
    EXPECT_EQ(fd::direction_after_key(k.left, k.pressed, k.other_held), k.direction)
        << k.left << k.pressed << k.other_held;
  EXPECT_EQ(fd::mode_of({{"mode", engine::Variant(Mode::ENDLESS)}}), Mode::ENDLESS);
  // A missing mode, a plain string or number, and a mode this game does not offer all fall back to
  // normal.
  for (const Dictionary& d :
       {Dictionary{}, Dictionary{{"mode", "endless"}}, Dictionary{{"mode", 1}},
        Dictionary{{"mode", engine::Variant(Mode::PVP)}}})
    EXPECT_EQ(fd::mode_of(d), Mode::NORMAL);
}

// A brick set alone in a tree, without the game, so rows can be measured with no ball that could
// end the round.
struct BrickFixture {
  engine::testing::HeadlessTree ht;
  // Built from ht.tree(), so it must stay declared after ht.
  engine::Viewport viewport{ht.tree()};
  engine::Random random{111};
  FdBrickSet* set = nullptr;
  explicit BrickFixture(const engine::Ref<Mode>& mode) {
    auto* world = ht.root()->add_new_child<engine::Node2D>("World");
    world->set_position({360, 320});
    auto s = std::make_unique<FdBrickSet>();
    // The random source and the mode are handed over before the set enters the tree. Afterwards
    // the tree owns it and `set` only points to it.
    s->set_random(&random);
    s->mode = mode;
    s->set_position({0, 60});
    set = world->add_child(std::move(s));
    ht.advance_frames(1);
  }
  // The gaps between the rows placed while the set rises for `seconds`, with the speed at each.
  std::vector<std::pair<double, float>> recycles(double seconds) {
    std::vector<std::pair<double, float>> out;
    FdBrick* last = set->bottom();
    const int frames = int(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      // Read before the frame, while `last` is still the bottom brick. A changed bottom() then
      // means a row was placed, and the gap is the new bottom's y less this one. Both are relative
      // to the set, so its own rise does not count.
      const float before = last->get_position().y;
      ht.advance_frames(1);
      if (set->bottom() != last) {
        out.push_back({set->get_speed(), set->bottom()->get_position().y - before});
        last = set->bottom();
      }
    }
    return out;
  }
};

TEST(FdBrickSetTest, RowsPlacedDuringPlaySpreadWithTheSpeedInNormalModeOnly) {
  BrickFixture normal(Mode::NORMAL);
  // The first rows start 80 px apart and inside the visible width.
  for (size_t i = 1; i < normal.set->bricks().size(); ++i) {
    FdBrick* b = normal.set->bricks()[i];
    EXPECT_FLOAT_EQ(b->get_position().y, float(i) * 80);
    EXPECT_LE(std::abs(b->get_position().x), 360);
    EXPECT_GE(b->get_width(), 80);
    EXPECT_LE(b->get_width(), 160);
  }
  const auto rows = normal.recycles(25);
  ASSERT_GT(rows.size(), 10u);
  // The speed is read after the frame that placed the row, so it may be slightly ahead of the one
  // used. A frame adds 5 / 60 px/s, about 0.07 px of spacing, well within 0.5.
  for (const auto& [speed, gap] : rows) EXPECT_NEAR(gap, 80 * speed / 100, 0.5) << speed;
  // 100 + 5 * 25 seconds = 225.
  EXPECT_NEAR(normal.set->get_speed(), 225, 0.5);
  // Around 200 px/s the rows are 160 px apart.
  bool seen = false;
  // Three px/s off 200 changes the spacing by 80 * 3 / 100 = 2.4 px, hence the tolerance of 3.
  // `seen` keeps the loop from passing without a match.
  for (const auto& [speed, gap] : rows)
    if (std::abs(speed - 200) < 3) {
      seen = true;
      EXPECT_NEAR(gap, 160, 3);
    }
  EXPECT_TRUE(seen);

  BrickFixture endless(Mode::ENDLESS);
  const auto even = endless.recycles(20);
  ASSERT_GT(even.size(), 5u);
  for (const auto& [speed, gap] : even) {
    EXPECT_DOUBLE_EQ(speed, 100);
    EXPECT_NEAR(gap, 80, 1e-3);
  }
}

struct Fixture {
  // Declared first, so the directory exists before the tree that writes records into it and is
  // removed after that tree is gone.
  testsupport::TempUserDir dir;
  engine::testing::HeadlessTree ht;
  engine::Viewport viewport{ht.tree()};
  engine::Random random{111};
  GFallDown* game = nullptr;
  std::vector<Dictionary> stopped;

  Fixture() {
    ht.root()->add_new_child<RecordManager>();
    auto g = std::make_unique<GFallDown>();
    g->game_info = engine::make_ref<GameInfo>();
    // The record file takes its name from this, as record_text() expects.
    g->game_info->set_name("g_fall_down");
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    ht.advance_frames(2);
  }
  FdBrickSet* set() { return game->_brick_set; }
  FdPlayer* ball() { return game->_player; }
  // start_async is detached and progresses only as frames advance, so the helper runs frames until
  // play has begun.
  void start(const engine::Ref<Mode>& mode = Mode::NORMAL) {
    game->start_async({{"mode", engine::Variant(mode)}}).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }));
  }
  // The default leaves time for the ball to ride off the screen by itself; tests that place it
  // outside pass a short limit.
  bool wait_stopped(double limit = 30) {
    return ht.advance_until([&] { return game->state() == State::STOPPED; }, limit);
  }
  std::string record_text() {
    // Pending writes must reach the disk first, or the text could be out of date. A file that
    // cannot be opened gives an empty string.
    engine::flush_file_writes();
    std::ifstream in(dir.file("records/g_fall_down.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST(GFallDownTest, TheBallLandsOnTheTopBrickWhichScoresOnceUntilItIsRecycled) {
  Fixture f;
  f.start();
  FdBrick* top = f.set()->bricks()[0];
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->is_touched(top); }, 2));
  EXPECT_TRUE(top->is_hit());
  const double t0 = f.game->get_score();
  // Resting and rolling on it for a second: only the time counts.
  f.ht.advance_seconds(1);
  EXPECT_EQ(f.game->state(), State::STARTED);
  EXPECT_NEAR(f.game->get_score() - t0, 1, 0.05);
  EXPECT_LT(std::abs(f.ball()->get_position().x), 5);  // no steering, no drift
  // Off the screen it leaves the set and comes back unmarked; put under the ball again, it
  // scores again.
  top->screen_exited.emit();
  EXPECT_FALSE(f.game->is_touched(top));
  EXPECT_FALSE(top->is_hit());
  const double t1 = f.game->get_score();
  // The ball and the bricks have different parents, so the ball's place is converted to the set's
  // coordinates.
  const Vector2 ball = f.ball()->get_global_position() - f.set()->get_global_position();
  // Centred under the ball with a 2 px gap, so the ball has to fall and make a new contact.
  top->set_position({ball.x, ball.y + FdPlayer::RADIUS + FdBrick::HEIGHT / 2 + 2});
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->is_touched(top); }, 1));
  // One point for the brick; the tolerance covers the time that counts during the short drop.
  EXPECT_NEAR(f.game->get_score() - t1, 1, 0.2);
}

TEST(GFallDownTest, SteeringSetsTheSidewaysSpeed) {
  Fixture f;
  f.start();
  f.ht.advance_seconds(0.5);
  f.game->player_direction = 1;
  f.ht.advance_frames(3);
  EXPECT_NEAR(f.ball()->get_linear_velocity().x, 400, 1);
  f.game->player_direction = -1;
  f.ht.advance_frames(3);
  EXPECT_NEAR(f.ball()->get_linear_velocity().x, -400, 1);
}

TEST(GFallDownTest, LeavingTheScreenAtAnySideEndsTheGame) {
  Fixture f;
  // Past the left, right, top and bottom edges in turn. Each round is restarted to CONFIGURING
  // before the next start.
  const Vector2 outside[] = {{-460, 0}, {460, 0}, {0, -420}, {0, 1100}};
  for (const Vector2& at : outside) {
    SCOPED_TRACE(::testing::Message() << at.x << "," << at.y);
    f.start();
    f.ht.advance_frames(5);
    f.ball()->set_position(at);
    ASSERT_TRUE(f.wait_stopped(1));
    EXPECT_FALSE(f.ball()->is_visible());
    EXPECT_TRUE(f.ball()->is_freeze_enabled());
    f.game->restart_async().detach();
    ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  }
}

TEST(GFallDownTest, AReviveBringsTheRisingSpeedBackAndLeavesTheBricksWhereTheyAre) {
  Fixture f;
  f.start();
  // Carried up on the top brick and off the screen.
  ASSERT_TRUE(f.wait_stopped());
  // Without a raised speed here, the check for 100 after the revive would prove nothing.
  ASSERT_GT(f.set()->get_speed(), 100);
  ASSERT_EQ(f.stopped.size(), 1u);
  // The round scored more than 2, yet this is 0: the dictionary carries the best from before the
  // round. The fallback of -1 makes a missing key fail.
  EXPECT_EQ(f.stopped[0].get("highscore").as_float(-1), 0);
  const double score = f.stopped[0].get("score").as_float(0);
  EXPECT_GT(score, 2);
  EXPECT_NE(f.record_text().find("\"normal\""), std::string::npos);
  const Vector2 bricks = f.set()->get_position();
  f.game->revive_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::STARTED; }));
  EXPECT_EQ(f.set()->get_position(), bricks);
  // The tolerance allows for the frames already played since the start, each adding about 0.08
  // px/s.
  EXPECT_NEAR(f.set()->get_speed(), 100, 0.2);
  // Marks from before the revive must be gone: only a brick the ball touches now may be hit.
  for (FdBrick* b : f.set()->bricks()) EXPECT_FALSE(b->is_hit() && !f.game->is_touched(b));
  EXPECT_TRUE(f.ball()->is_visible());
  EXPECT_FALSE(f.ball()->is_freeze_enabled());
  EXPECT_NEAR(f.game->get_score(), score, 0.1);
}

TEST(GFallDownTest, EachModeKeepsItsOwnBest) {
  Fixture f;
  f.start(Mode::ENDLESS);
  f.ht.advance_seconds(1);
  EXPECT_NEAR(f.set()->get_speed(), 100, 1e-9);
  f.ball()->set_position({0, -420});
  ASSERT_TRUE(f.wait_stopped(1));
  const double endless = f.game->get_highscore();
  EXPECT_GT(endless, 1);
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.start(Mode::NORMAL);
  // The endless best just set must not show up in normal mode.
  EXPECT_EQ(f.game->get_highscore(), 0);
  // This round is left from a pause, not by losing the ball.
  f.game->pause();
  f.game->restart_async().detach();
  ASSERT_TRUE(f.ht.advance_until([&] { return f.game->state() == State::CONFIGURING; }));
  f.start(Mode::ENDLESS);
  // The endless best survives a normal round played in between.
  EXPECT_DOUBLE_EQ(f.game->get_highscore(), endless);
  const std::string text = f.record_text();
  EXPECT_NE(text.find("\"endless\""), std::string::npos) << text;
}

}  // namespace
}  // namespace app

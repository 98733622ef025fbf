// Pong on the physics layer in a bare tree: the court following the screen, flight without
// tunnelling, points at each side, the speed-ups, alternating serves, the end and its reward,
// serves refused once the game is over, the bot and the bursts.
#include "game/g_pong/g_pong.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene2d/viewport.h"
#include "engine/testing/headless_tree.h"
#include "game/g_pong/pong_player_utils.h"

namespace app {
namespace {

using engine::Dictionary;
using engine::Vector2;
using State = Game::State;

// Plays the real game frame by frame in a headless tree with a viewport, and reads scores,
// positions and signals back from its nodes. Most tests start a match, steer the ball by setting
// its direction, and advance frames until a contact or a point occurs. The fixture listens to the
// ball's body_entered signal and to the game's stopping callback, so contacts and results are
// counted apart from the game's own bookkeeping. Tests that play several rounds restart the game
// and let frames pass before they start it again.
class PongProbe : public GPong {
 public:
  using GPong::_get_reward;
};

struct PongGame : ::testing::Test {
  engine::testing::HeadlessTree ht;
  // Built on the tree of `ht` and declared after it, so it is destroyed first.
  std::unique_ptr<engine::Viewport> viewport;
  PongProbe* game = nullptr;
  engine::Random random{5};
  std::vector<Dictionary> stopped;
  // Counts each body the ball enters, paddles and edges alike. It is not cleared by a point or a
  // new start; a test that needs a fresh count sets it to 0 itself.
  int contacts = 0;

  void SetUp() override {
    // The viewport exists before the game joins the tree, so the court has a visible rect to
    // follow from the outset.
    viewport = std::make_unique<engine::Viewport>(ht.tree(), engine::Vector2i{720, 1280});
    auto g = std::make_unique<PongProbe>();
    g->game_info = engine::make_ref<GameInfo>();
    g->game_info->set_name("g_pong");
    g->set_random(&random);
    g->on_stopping = [this](Dictionary d) { stopped.push_back(d); };
    game = ht.root()->add_child(std::move(g));
    game->ball->body_entered.connect(game, [this](engine::CollisionObject2D*) { ++contacts; });
    ht.advance_frames(1);
  }
  void TearDown() override {
    // The game's callbacks hold pointers to the fixture's members, so it is freed while they still
    // exist. The frame afterwards lets the queued deletion happen.
    game->queue_free();
    ht.advance_frames(1);
  }
  static Dictionary pvp() { return {{"mode", engine::Variant(Mode::PVP)}}; }
  // `person` is the paddle the human plays; the bot takes the other.
  static Dictionary pve(const engine::Ref<Difficulty>& d, int person) {
    return {{"mode", engine::Variant(Mode::PVE)},
            {"difficulty", engine::Variant(d)},
            {"player", int64_t(person)}};
  }
  void start(Dictionary data) {
    game->start_async(std::move(data)).detach();
    ASSERT_TRUE(ht.advance_until([&] { return game->state() == State::STARTED; }, 2));
    ht.advance_frames(15);  // the ball's zoom
  }
  // Both paddles far below the court, out of the ball's way.
  void park_paddles() {
    // Only y changes, so the paddles keep the x the court gave them. 5000 is far beyond a court
    // 1280 high.
    game->p1->set_position({game->p1->get_position().x, 5000});
    game->p2->set_position({game->p2->get_position().x, 5000});
  }
  // Flies the ball level out past `side` and waits for the point.
  void score_past(int side) {
    // Compares the sum of both scores, so a point on either side ends the wait and the caller
    // checks who got it.
    const int before = game->get_p1_score() + game->get_p2_score();
    park_paddles();
    // P1 has the left side, so passing it means flying towards negative x, and the point goes to
    // P2.
    game->ball->set_direction({side == Player::P1 ? -1.0f : 1.0f, 0});
    ASSERT_TRUE(
        ht.advance_until([&] { return game->get_p1_score() + game->get_p2_score() != before; }, 3));
    ht.advance_frames(15);
  }
};

TEST_F(PongGame, TheCourtFollowsTheVisibleRect) {
  struct Case {
    engine::Vector2i window;
  };
  for (const Case& c : {Case{{720, 1280}}, Case{{1280, 720}}, Case{{720, 1600}}}) {
    SCOPED_TRACE(c.window.x * 10000 + c.window.y);
    if (c.window.x > c.window.y) viewport->set_orientation(engine::ScreenOrientation::kLandscape);
    viewport->set_window_size(c.window);
    const engine::Rect2 r = viewport->get_visible_rect();
    const float w = r.size.x, h = r.size.y;
    EXPECT_NEAR(game->_court->get_global_position().x, r.position.x + w / 2, 1e-3);
    EXPECT_NEAR(game->_court->get_global_position().y, r.position.y + h / 2, 1e-3);
    // The inset is 12 % of the width: for a rect 720 wide, -360 + 86.4 = -273.6.
    EXPECT_NEAR(game->p1->get_position().x, -w / 2 + 0.12f * w, 1e-3);
    EXPECT_NEAR(game->p2->get_position().x, w / 2 - 0.12f * w, 1e-3);
    const Vector2 hs = game->bound->get_horizontal_size(), vs = game->bound->get_vertical_size();
    EXPECT_EQ(hs.x, w);
    EXPECT_EQ(vs.y, h);
    // An edge's centre lies half its own thickness beyond the rect, which puts its inner side
    // exactly on the border.
    EXPECT_NEAR(game->bound->_top->get_position().y, -(h + hs.y) / 2, 1e-3);
    EXPECT_NEAR(game->bound->_bottom->get_position().y, (h + hs.y) / 2, 1e-3);
    EXPECT_NEAR(game->bound->_left_exit->get_position().x, -(w + vs.x) / 2, 1e-3);
    EXPECT_NEAR(game->bound->_right_exit->get_position().x, (w + vs.x) / 2, 1e-3);
  }
}

TEST_F(PongGame, AFastBallNeverTunnelsThroughAPaddleAndTouchesOncePerStep) {
  PongBall* ball = game->ball;
  PongPlayer* paddle = game->p1;
  paddle->set_position({paddle->get_position().x, 0});
  game->p2->set_position({game->p2->get_position().x, 5000});
  const Vector2 half{PongPlayer::WIDTH / 2, paddle->get_size() / 2};
  engine::Random shots(3);
  // 1500 is the speed reached after ten contacts; 6000 is four times that, to leave a wide margin.
  for (float speed : {1500.0f, 6000.0f}) {
    for (int shot = 0; shot < 100; ++shot) {
      SCOPED_TRACE(speed + shot);
      // Each shot starts to the right of the paddle and aims at a random point along its height,
      // so the angles vary and some shots come in near the ends.
      const Vector2 from{float(shots.uniform(-100, 200)), float(shots.uniform(-300, 300))};
      const Vector2 aim{paddle->get_position().x,
                        float(shots.uniform(-paddle->get_size() / 2, paddle->get_size() / 2))};
      ball->set_position(from);
      ball->speed = speed;
      contacts = 0;
      ball->set_direction((aim - from) / (aim - from).length());
      bool hit = false;
      for (int step = 0; step < 60 && !hit; ++step) {
        const int before = contacts;
        ht.advance_frames(1);
        ASSERT_LE(contacts - before, 1);
        // Never into the paddle nor past it.
        const Vector2 p = ball->get_position() - paddle->get_position();
        // Clamping the ball's centre to the paddle's half extents gives the nearest point of the
        // paddle. The distance to it may not fall below the ball's radius, apart from one unit of
        // tolerance.
        const Vector2 nearest{std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y)};
        ASSERT_GE((p - nearest).length(), PongBall::RADIUS - 1.0f);
        // The distance alone would also pass for a ball that had jumped right through, so the
        // centre must stay on the near side of the paddle's back as well.
        ASSERT_GT(p.x, -half.x);
        hit = contacts > 0;
      }
      ASSERT_TRUE(hit);
      // Off the face it goes back; off an end it may go on past the paddle's side.
      const Vector2 p = ball->get_position() - paddle->get_position();
      if (std::abs(p.y) < half.y) {
        EXPECT_GT(ball->get_direction().x, 0);
      }
      // A zero direction halts the ball, so it does not fly on before the next shot is set up.
      ball->set_direction({0, 0});
    }
  }
}

TEST_F(PongGame, LeavingTheLeftScoresForP2AndTheRightForP1) {
  start(pvp());
  score_past(Player::P1);
  EXPECT_EQ(game->get_p1_score(), 0);
  EXPECT_EQ(game->get_p2_score(), 1);
  EXPECT_TRUE(game->ball->is_resting());
  // A point puts the ball back at the centre, which is why the next score_past can begin without
  // placing it.
  EXPECT_EQ(game->ball->get_position(), Vector2(0, 0));
  score_past(Player::P2);
  EXPECT_EQ(game->get_p1_score(), 1);
  EXPECT_EQ(game->get_p2_score(), 1);
}

TEST_F(PongGame, EveryContactSpeedsTheBallUpAndAPointResetsIt) {
  start(pvp());
  park_paddles();
  // Straight up and down between the top and bottom edges.
  game->ball->set_direction({0, 1});
  ASSERT_TRUE(ht.advance_until([&] { return contacts >= 10; }, 10));
  EXPECT_EQ(game->ball->contacts(), 10);
  // Each contact adds 50 to the base speed of 1000: 1000 + 10 * 50 = 1500.
  EXPECT_EQ(game->ball->speed, 1500);
  score_past(Player::P2);
  EXPECT_EQ(game->ball->speed, 1000);
  EXPECT_EQ(game->ball->contacts(), 0);
}

TEST_F(PongGame, ServesAlternateWhoeverScoresAndOnlyFromRest) {
  start(pvp());
  int last = Player::NONE;
  // P1 scores twice running, so a serve that depended on the scorer would break the alternation.
  for (int scorer : {Player::P1, Player::P1, Player::P2, Player::P1}) {
    game->continue_async().detach();
    // Read before any frame passes: the serve sets the direction within the call itself.
    const Vector2 d = game->ball->get_direction();
    ASSERT_FALSE(game->ball->is_resting());
    const int toward = d.x < 0 ? Player::P1 : Player::P2;
    EXPECT_EQ(toward, game->get_served());
    if (last != Player::NONE) {
      EXPECT_EQ(toward, PongPlayerUtils::swap(last));
    }
    last = toward;
    // Taking the absolute x folds serves to the left onto those to the right, so one bound of 45
    // degrees covers both sides.
    EXPECT_LE(std::abs(std::atan2(d.y, std::abs(d.x))), 45 * M_PI / 180 + 1e-4);
    // Touching while it flies serves nothing.
    ht.advance_frames(2);
    const Vector2 flying = game->ball->get_direction();
    game->continue_async().detach();
    EXPECT_EQ(game->ball->get_direction(), flying);
    EXPECT_EQ(game->get_served(), toward);
    // The ball has to leave on the opponent's side for `scorer` to get the point.
    score_past(PongPlayerUtils::swap(scorer));
  }
}

TEST_F(PongGame, TheFirstServeGoesEitherWay) {
  int towards_p1 = 0;
  for (int round = 0; round < 24; ++round) {
    start(pvp());
    game->continue_async().detach();
    towards_p1 += game->ball->get_direction().x < 0;
    game->pause();
    game->restart_async().detach();
    ht.advance_frames(20);
    ASSERT_EQ(game->state(), State::CONFIGURING);
  }
  // An even choice would average 12 of 24. The wide bounds only rule out a serve that nearly
  // always goes one way.
  EXPECT_GT(towards_p1, 4);
  EXPECT_LT(towards_p1, 20);
}

TEST_F(PongGame, TheFifthPointEndsTheGameWithItsReward) {
  struct Case {
    const char* what;
    Dictionary data;
    int last_scorer;
    bool won;
    int coin, tcg;
  };
  const Case cases[] = {
      {"two people, P2 wins", pvp(), Player::P2, true, 2, 0},
      {"two people, P1 wins", pvp(), Player::P1, true, 2, 0},
      {"hard bot beaten", pve(Difficulty::HARD, Player::P1), Player::P1, true, 5, 1},
      {"moderate bot beaten from P2", pve(Difficulty::MODERATE, Player::P2), Player::P2, true, 2,
       1},
      {"easy bot beaten", pve(Difficulty::EASY, Player::P1), Player::P1, true, 1, 1},
      {"lost to the hard bot", pve(Difficulty::HARD, Player::P2), Player::P1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The game is reused from case to case, so earlier results are dropped to keep index 0 the
    // current one.
    stopped.clear();
    start(c.data);
    // Both sides stand one short of the end, so a single point decides for whichever side the case
    // names.
    game->set_p1_score(4);
    game->set_p2_score(4);
    ASSERT_EQ(game->state(), State::STARTED);  // 4 to 4 goes on
    score_past(PongPlayerUtils::swap(c.last_scorer));
    ht.advance_frames(30);
    ASSERT_EQ(stopped.size(), 1u);
    const Dictionary& d = stopped[0];
    // The default is the opposite of the expected value, so a missing entry fails either way.
    EXPECT_EQ(d.get("won").as_bool(!c.won), c.won);
    EXPECT_EQ(d.get("p1_score").as_int(-1), c.last_scorer == Player::P1 ? 5 : 4);
    EXPECT_EQ(d.get("p2_score").as_int(-1), c.last_scorer == Player::P2 ? 5 : 4);
    const Dictionary reward = d.get("reward").as_dictionary();
    EXPECT_EQ(reward.get("coin").as_int(-1), c.coin);
    EXPECT_EQ(reward.get("tcg").as_int(-1), c.tcg);
    EXPECT_TRUE(game->ball->is_resting());
    game->restart_async().detach();
    ht.advance_frames(20);
  }
}

TEST_F(PongGame, NoServeAfterTheDecidingPointNorAfterARestart) {
  start(pvp());
  game->set_p1_score(4);
  park_paddles();
  game->ball->set_direction({1, 0});
  // Waits here instead of calling score_past, whose extra frames would skip the moments right
  // after the deciding point.
  ASSERT_TRUE(ht.advance_until([&] { return game->get_p1_score() == 5; }, 3));
  // During the stop's reset and afterwards.
  for (int i = 0; i < 30; ++i) {
    game->continue_async().detach();
    ht.advance_frames(1);
    ASSERT_TRUE(game->ball->is_resting()) << i;
  }
  EXPECT_EQ(game->state(), State::STOPPED);
  game->restart_async().detach();
  // Asked once straight after the restart and again when it has run its frames; neither may serve.
  // The score still reads 5 after the restart.
  game->continue_async().detach();
  ht.advance_frames(20);
  game->continue_async().detach();
  EXPECT_TRUE(game->ball->is_resting());
  EXPECT_EQ(game->get_p1_score(), 5);
}

TEST_F(PongGame, TheBotDrivesThePaddleThePersonLeftAtItsPace) {
  struct Case {
    Dictionary data;
    bool moves_p1, moves_p2;
    float weight;
  };
  const Case cases[] = {
      {pve(Difficulty::EASY, Player::P1), false, true, 0.04f},
      {pve(Difficulty::MODERATE, Player::P1), false, true, 0.08f},
      {pve(Difficulty::HARD, Player::P2), true, false, 0.2f},
      {pvp(), false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    start(c.data);
    game->ball->set_position({0, 100});
    game->p1->set_position({game->p1->get_position().x, 0});
    game->p2->set_position({game->p2->get_position().x, 0});
    // Exactly one frame, because each further one would move the paddle another part of the
    // remaining way. With weight 0.04 and 100 to go, it has moved 4.
    ht.advance_frames(1);
    EXPECT_NEAR(game->p1->get_position().y, c.moves_p1 ? 100 * c.weight : 0, 1e-3);
    EXPECT_NEAR(game->p2->get_position().y, c.moves_p2 ? 100 * c.weight : 0, 1e-3);
    game->pause();
    game->restart_async().detach();
    ht.advance_frames(20);
  }
}

TEST_F(PongGame, ContactsColourTheBallAndLendBurstsFromThePool) {
  start(pvp());
  EXPECT_EQ(game->bursts_available(), size_t(GPong::BURSTS));
  PongPlayer* paddle = game->p2;
  paddle->set_position({paddle->get_position().x, 0});
  game->p1->set_position({game->p1->get_position().x, 5000});
  game->ball->set_direction({1, 0});
  ASSERT_TRUE(ht.advance_until([&] { return contacts == 1; }, 2));
  EXPECT_EQ(game->ball->get_self_modulate(), paddle->get_self_modulate());
  EXPECT_EQ(game->bursts_available(), size_t(GPong::BURSTS - 1));
  // More at once than the pool keeps: it lends new ones and keeps five.
  game->ball->set_direction({0, 0});
  // Emits the signal by hand, so the bursts are all requested in the same frame, on top of the one
  // already lent.
  for (int i = 0; i < GPong::BURSTS + 2; ++i) game->ball->body_entered.emit(game->bound);
  EXPECT_EQ(game->bursts_available(), 0u);
  EXPECT_GE(game->bursts_made(), size_t(GPong::BURSTS + 2));
  ht.advance_seconds(1.5);
  // Every burst has finished by now, yet the pool is back at its own size and not above it, so the
  // surplus ones are not kept.
  EXPECT_EQ(game->bursts_available(), size_t(GPong::BURSTS));
}

}  // namespace
}  // namespace app

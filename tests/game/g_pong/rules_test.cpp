// Pong's rules without a scene: the court for both orientations, the rebounds off a paddle's
// face, ends and corners and off the edges, the serve, the speed, the end, the reward and the
// bot's step.
#include "game/g_pong/pong_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/game_values.h"

namespace app {
namespace {

using engine::Vector2;
using R = PongRules;

// Checks the rules with plain numbers, without a tree, a ball or frames. Vectors are compared
// within a tolerance, since the expected ones come from rounded sines and cosines. The y axis
// points down throughout, so a negative y means up, and P1 is on the left.
void expect_near(Vector2 a, Vector2 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

TEST(PongRules, TheCourtPutsPaddlesInsideAndEdgesJustOutsideTheScreen) {
  struct Case {
    Vector2 screen;
    float p2_x;
  };
  // The inset is 12 % of the width: 720 * 0.12 = 86.4 and 1280 * 0.12 = 153.6, each taken from
  // half the width.
  for (const Case& c : {Case{{720, 1280}, 360 - 86.4f}, Case{{1280, 720}, 640 - 153.6f}}) {
    SCOPED_TRACE(c.screen.x);
    const float w = c.screen.x, h = c.screen.y;
    const R::Court court = R::court(c.screen, 0.12f, 100);
    EXPECT_NEAR(court.p1_x, -c.p2_x, 1e-3);
    EXPECT_NEAR(court.p2_x, c.p2_x, 1e-3);
    expect_near(court.horizontal_size, {w, 100});
    expect_near(court.vertical_size, {100, h});
    // Each shape's inner side lies on its screen edge.
    expect_near(court.top, {0, -h / 2 - 50});
    expect_near(court.bottom, {0, h / 2 + 50});
    expect_near(court.left, {-w / 2 - 50, 0});
    expect_near(court.right, {w / 2 + 50, 0});
  }
}

TEST(PongRules, ReboundsOffAPaddleFollowWhereAndHowItWasHit) {
  // 75 degrees is the steepest rebound, reached at the paddle's ends; 37.5 belongs to a hit half
  // way between centre and end.
  const double s75 = std::sin(75 * M_PI / 180), c75 = std::cos(75 * M_PI / 180);
  const double s375 = std::sin(37.5 * M_PI / 180), c375 = std::cos(37.5 * M_PI / 180);
  struct Case {
    const char* what;
    Vector2 direction, normal;
    float contact_y;  // the paddle is centred at 100, 200 high
    Vector2 expected;
  };
  const Case cases[] = {
      {"centre of the right face", {-0.8f, 0.6f}, {1, 0}, 100, {1, 0}},
      {"centre of the left face", {0.8f, -0.6f}, {-1, 0}, 100, {-1, 0}},
      {"top end of the face", {-1, 0}, {1, 0}, 0, {float(c75), -float(s75)}},
      {"bottom end of the face", {-1, 0}, {1, 0}, 200, {float(c75), float(s75)}},
      {"beyond the end counts as the end", {-1, 0}, {1, 0}, 260, {float(c75), float(s75)}},
      {"half way up", {1, 0}, {-1, 0}, 50, {-float(c375), -float(s375)}},
      {"the top end turns the fall up", {0.6f, 0.8f}, {0, -1}, 0, {0.6f, -0.8f}},
      {"the bottom end turns the climb down", {-0.6f, -0.8f}, {0, 1}, 200, {-0.6f, 0.8f}},
      {"the top end keeps a climb", {0.6f, -0.8f}, {0, -1}, 0, {0.6f, -0.8f}},
      {"a corner sends it along the normal", {-1, 0}, {0.6f, -0.8f}, 0, {0.6f, -0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The paddle spans y 0 to 200. On the face only the contact point sets the angle: contact 50
    // gives (50 - 100) / 100 = -0.5, thus 37.5 degrees upwards, whatever the incoming direction.
    // Beyond the end the ratio is held at 1.
    expect_near(R::paddle_rebound(c.direction, c.normal, c.contact_y, 100, 200, 75), c.expected);
  }
  EXPECT_EQ(R::contact_of({1, 0}), R::Contact::FACE);
  EXPECT_EQ(R::contact_of({0, -1}), R::Contact::END);
  // Even a normal this close to the face's counts as a corner, so the tolerance for a face is
  // narrow.
  EXPECT_EQ(R::contact_of({0.999f, 0.04f}), R::Contact::CORNER);
}

TEST(PongRules, EdgesTurnTheVerticalPartAwayAndKeepItsSize) {
  expect_near(R::edge_rebound({0.6f, -0.8f}, {0, 1}), {0.6f, 0.8f});  // the top edge
  expect_near(R::edge_rebound({-0.6f, 0.8f}, {0, -1}), {-0.6f, -0.8f});
  // The sign comes from the normal and is not simply flipped, so a ball touching the edge again
  // while leaving is not sent back into it.
  expect_near(R::edge_rebound({0.6f, 0.8f}, {0, 1}), {0.6f, 0.8f});  // already leaving
}

TEST(PongRules, ServesGoTowardsTheSideWithinTheSpread) {
  expect_near(R::serve_direction(Player::P1, 0), {-1, 0});
  expect_near(R::serve_direction(Player::P2, 30),
              {float(std::cos(M_PI / 6)), float(std::sin(M_PI / 6))});
  // The side mirrors x only: a negative angle goes up towards P1 just as it does towards P2.
  expect_near(R::serve_direction(Player::P1, -45),
              {-float(std::sqrt(0.5)), -float(std::sqrt(0.5))});
  engine::Random random(11);
  double lo = 0, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const double a = R::serve_angle(random, 45);
    ASSERT_GE(a, -45);
    ASSERT_LE(a, 45);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  // The draws must also come near both limits, so a spread that is too narrow fails as well.
  EXPECT_LT(lo, -40);
  EXPECT_GT(hi, 40);
}

TEST(PongRules, SpeedPointsEndAndReward) {
  EXPECT_EQ(R::speed_after(0, 1000, 50), 1000);
  EXPECT_EQ(R::speed_after(10, 1000, 50), 1500);
  EXPECT_EQ(R::scorer_of_exit(Player::P1), Player::P2);
  EXPECT_EQ(R::scorer_of_exit(Player::P2), Player::P1);
  EXPECT_FALSE(R::is_end(4, 4, 5));
  EXPECT_TRUE(R::is_end(5, 4, 5));
  EXPECT_TRUE(R::is_end(4, 5, 5));
  EXPECT_TRUE(R::is_won(true, Player::P2, Player::P1));  // two people: always
  EXPECT_TRUE(R::is_won(false, Player::P2, Player::P2));
  EXPECT_FALSE(R::is_won(false, Player::P1, Player::P2));

  struct Case {
    bool pvp, won;
    int difficulty, coin, tcg;
  };
  // With two people the reward is 2 coins whatever the outcome and difficulty. Against the bot a
  // win pays 1, 2 or 5 coins by difficulty plus one tcg, and a loss pays nothing.
  const Case cases[] = {
      {true, true, 0, 2, 0},  {true, false, 2, 2, 0}, {false, true, 0, 1, 1},
      {false, true, 1, 2, 1}, {false, true, 2, 5, 1}, {false, false, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pvp * 100 + c.won * 10 + c.difficulty);
    const R::Reward r = R::reward(c.pvp, c.won, c.difficulty);
    EXPECT_EQ(r.coin, c.coin);
    EXPECT_EQ(r.tcg, c.tcg);
  }
}

TEST(PongRules, TheBotMovesItsPartOfTheWay) {
  EXPECT_FLOAT_EQ(R::bot_weight(0, 0.04f, 0.08f, 0.2f), 0.04f);
  EXPECT_FLOAT_EQ(R::bot_weight(1, 0.04f, 0.08f, 0.2f), 0.08f);
  EXPECT_FLOAT_EQ(R::bot_weight(2, 0.04f, 0.08f, 0.2f), 0.2f);
  EXPECT_FLOAT_EQ(R::bot_step(0, 100, 0.2f), 20);
  // The step is a part of the signed distance, so it works upwards too: -50 + (-100 * 0.5) = -100.
  EXPECT_FLOAT_EQ(R::bot_step(-50, -150, 0.5f), -100);
}

}  // namespace
}  // namespace app

/*
 * Works out Pong's geometry, rebounds and payouts from the arguments alone: no state is kept, and
 * only serve_angle draws on the random stream it is given. A paddle hit is first classified by its
 * normal, then takes its own path, with end hits sharing the edge rebound. A direction of unit
 * length stays at unit length through every rebound, so speed can be applied separately.
 */
#include "game/g_pong/pong_rules.h"

#include <algorithm>
#include <cmath>

#include "game/player_utils.h"

namespace app {

using engine::Vector2;

namespace {
// Normals off an axis are exact for a face; a rounded corner's are not.
constexpr float kAxisTolerance = 1e-3f;

float sign_of(float v) {
  return v < 0 ? -1.0f : 1.0f;
}
}  // namespace

PongRules::Court PongRules::court(Vector2 screen, float offset_ratio, float edge_thickness) {
  const float w = screen.x, h = screen.y, t = edge_thickness;
  Court c;
  c.p1_x = -w / 2 + offset_ratio * w;
  c.p2_x = w / 2 - offset_ratio * w;
  c.horizontal_size = {w, t};
  c.vertical_size = {t, h};
  // The centre sits half a thickness beyond the screen edge: with h 600 and t 20 it is at -310, so
  // the inner face lies exactly at -300.
  c.top = {0, -(h + t) / 2};
  c.bottom = {0, (h + t) / 2};
  c.left = {-(w + t) / 2, 0};
  c.right = {(w + t) / 2, 0};
  return c;
}

Vector2 PongRules::serve_direction(int toward, double degrees) {
  const double a = degrees * M_PI / 180.0;
  // Every seat other than P1 is served to the right.
  const float s = toward == Player::P1 ? -1.0f : 1.0f;
  return {s * float(std::cos(a)), float(std::sin(a))};
}

double PongRules::serve_angle(engine::Random& random, double spread) {
  return random.uniform(-spread, spread);
}

PongRules::Contact PongRules::contact_of(Vector2 normal) {
  if (std::abs(normal.y) <= kAxisTolerance && normal.x != 0) return Contact::FACE;
  if (std::abs(normal.x) <= kAxisTolerance && normal.y != 0) return Contact::END;
  return Contact::CORNER;
}

Vector2 PongRules::paddle_rebound(Vector2 direction, Vector2 normal, float contact_y,
                                  float paddle_y, float size, double spread) {
  switch (contact_of(normal)) {
    case Contact::FACE: {
      // For a paddle 220 high hit 55 below its centre, half is 110 and r is 0.5, so a spread of 75
      // gives 37.5 degrees downward. The clamp holds hits beyond the ends to the full spread.
      const float half = size > 0 ? size / 2 : 1;
      const float r = std::clamp((contact_y - paddle_y) / half, -1.0f, 1.0f);
      const double a = spread * double(r) * M_PI / 180.0;
      return {sign_of(normal.x) * float(std::cos(a)), float(std::sin(a))};
    }
    case Contact::END:
      return edge_rebound(direction, normal);
    case Contact::CORNER:
      break;
  }
  const float len = normal.length();
  // A normal of zero length cannot be normalised, so the ball goes back the way it came.
  return len > 0 ? normal / len : Vector2{-direction.x, -direction.y};
}

Vector2 PongRules::edge_rebound(Vector2 direction, Vector2 normal) {
  if (normal.y == 0) return direction;
  // Taking the size first and the sign from the normal means a ball already moving away keeps its
  // course; a plain negation would send it back into the edge.
  return {direction.x, sign_of(normal.y) * std::abs(direction.y)};
}

int PongRules::scorer_of_exit(int side) {
  return PlayerUtils::swap(side);
}

PongRules::Reward PongRules::reward(bool pvp, bool won, int difficulty) {
  if (pvp) return {2, 0};
  if (!won) return {0, 0};
  return {difficulty >= 2 ? 5 : difficulty == 1 ? 2 : 1, 1};
}

float PongRules::bot_weight(int difficulty, float easy, float moderate, float hard) {
  return difficulty >= 2 ? hard : difficulty == 1 ? moderate : easy;
}

}  // namespace app

#pragma once
// The rules of Pong that need no scene: where the court puts the paddles and its edges, the
// serve, how the ball leaves a paddle or an edge, its speed, the score, the end, the reward and
// the bot's step. The court's origin is the centre of the screen, x right and y down.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/util/random.h"
#include "game/game_values.h"

namespace app {

struct PongRules {
  // --- the court ---
  struct Court {
    float p1_x = 0, p2_x = 0;  // the paddles
    // Top and bottom share one rectangle (w wide), left and right another (h high); each is
    // centred on its edge, just outside it.
    engine::Vector2 top, bottom, left, right;
    engine::Vector2 horizontal_size, vertical_size;
  };
  static Court court(engine::Vector2 screen, float offset_ratio, float edge_thickness);

  // --- the serve ---
  // Towards P1 (left) or P2 (right) at `degrees` from level (y down).
  static engine::Vector2 serve_direction(int toward, double degrees);
  // Uniform in [-spread, spread].
  static double serve_angle(engine::Random& random, double spread);

  // --- rebounds ---
  enum class Contact { FACE, END, CORNER };
  // What a contact normal of an axis-aligned paddle names: its face (horizontal), an end
  // (vertical) or a corner (anything else).
  static Contact contact_of(engine::Vector2 normal);
  // Off a paddle centred at `paddle_y` and `size` high, hit at `contact_y`: on its face the
  // angle grows with the distance from the centre (level there, `spread` degrees at an end);
  // on an end the vertical part turns away; on a corner the ball leaves along the normal.
  static engine::Vector2 paddle_rebound(engine::Vector2 direction, engine::Vector2 normal,
                                        float contact_y, float paddle_y, float size, double spread);
  // Off the top or bottom edge (or a paddle's end): the vertical part points along the
  // normal's, its size kept; the horizontal part is kept.
  static engine::Vector2 edge_rebound(engine::Vector2 direction, engine::Vector2 normal);
  // After `contacts` contacts since the last reset.
  static float speed_after(int contacts, float init_speed, float increment) {
    return init_speed + increment * float(contacts);
  }

  // --- points, end and reward ---
  // The ball left past `side`: the other seat scores.
  static int scorer_of_exit(int side);
  static bool is_end(int p1_score, int p2_score, int winning_score) {
    return p1_score >= winning_score || p2_score >= winning_score;
  }
  // Every game between two people is won; against the bot, when the person's seat scored last.
  static bool is_won(bool pvp, int scorer, int person) { return pvp || scorer == person; }
  struct Reward {
    int coin = 0, tcg = 0;
  };
  // `difficulty` is the value of a Difficulty (0 easy, 1 moderate, 2 hard).
  static Reward reward(bool pvp, bool won, int difficulty);

  // --- the bot ---
  static float bot_weight(int difficulty, float easy, float moderate, float hard);
  // The driven paddle's height after one fixed step.
  static float bot_step(float paddle_y, float ball_y, float weight) {
    return paddle_y + (ball_y - paddle_y) * weight;
  }
};

}  // namespace app

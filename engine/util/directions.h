#pragma once
// The four 2D directions on screen (y grows downward), as swipes and grid moves use them.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

enum class Direction : uint8_t { NONE, UP, DOWN, LEFT, RIGHT };

// The order in which the four are listed everywhere: up, down, left, right.
inline constexpr Direction kDirections[4] = {Direction::UP, Direction::DOWN, Direction::LEFT,
                                             Direction::RIGHT};

// Unit step: UP (0, -1), DOWN (0, 1), LEFT (-1, 0), RIGHT (1, 0), NONE (0, 0).
constexpr Vector2i direction_to_vector2i(Direction d) {
  switch (d) {
    case Direction::UP:
      return {0, -1};
    case Direction::DOWN:
      return {0, 1};
    case Direction::LEFT:
      return {-1, 0};
    case Direction::RIGHT:
      return {1, 0};
    case Direction::NONE:
      break;
  }
  return {0, 0};
}
constexpr Vector2 direction_to_vector2(Direction d) {
  return Vector2(direction_to_vector2i(d));
}

constexpr Direction opposite(Direction d) {
  switch (d) {
    case Direction::UP:
      return Direction::DOWN;
    case Direction::DOWN:
      return Direction::UP;
    case Direction::LEFT:
      return Direction::RIGHT;
    case Direction::RIGHT:
      return Direction::LEFT;
    case Direction::NONE:
      break;
  }
  return Direction::NONE;
}

// Clockwise as seen on screen: UP -> RIGHT -> DOWN -> LEFT -> UP.
constexpr Direction rotated_clockwise(Direction d) {
  switch (d) {
    case Direction::UP:
      return Direction::RIGHT;
    case Direction::RIGHT:
      return Direction::DOWN;
    case Direction::DOWN:
      return Direction::LEFT;
    case Direction::LEFT:
      return Direction::UP;
    case Direction::NONE:
      break;
  }
  return Direction::NONE;
}
constexpr Direction rotated_counter_clockwise(Direction d) {
  return opposite(rotated_clockwise(d));
}

constexpr bool is_horizontal(Direction d) {
  return d == Direction::LEFT || d == Direction::RIGHT;
}
constexpr bool is_vertical(Direction d) {
  return d == Direction::UP || d == Direction::DOWN;
}

// The direction of the vector's dominant axis; a tie goes to the horizontal axis. A vector no
// longer than min_length (or not finite) gives NONE.
inline Direction direction_from_vector(Vector2 v, float min_length = 0.0f) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Direction::NONE;
  if (v.length_squared() <= min_length * min_length) return Direction::NONE;
  if (std::abs(v.x) >= std::abs(v.y)) return v.x > 0 ? Direction::RIGHT : Direction::LEFT;
  return v.y > 0 ? Direction::DOWN : Direction::UP;
}
constexpr Direction direction_from_vector(Vector2i v) {
  if (v.x == 0 && v.y == 0) return Direction::NONE;
  int64_t ax = v.x < 0 ? -int64_t(v.x) : v.x, ay = v.y < 0 ? -int64_t(v.y) : v.y;
  if (ax >= ay) return v.x > 0 ? Direction::RIGHT : Direction::LEFT;
  return v.y > 0 ? Direction::DOWN : Direction::UP;
}

// "up", "down", "left", "right", "none".
constexpr const char* direction_name(Direction d) {
  switch (d) {
    case Direction::UP:
      return "up";
    case Direction::DOWN:
      return "down";
    case Direction::LEFT:
      return "left";
    case Direction::RIGHT:
      return "right";
    case Direction::NONE:
      break;
  }
  return "none";
}
// Inverse of direction_name; any other text gives NONE.
constexpr Direction direction_from_name(std::string_view name) {
  for (Direction d : kDirections)
    if (name == direction_name(d)) return d;
  return Direction::NONE;
}

}  // namespace engine

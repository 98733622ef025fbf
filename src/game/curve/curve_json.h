#pragma once
// The curve JSON that tracks and paths share:
//
//   { "bake_interval": 5, "points": [ { "position": [x, y], "in": [x, y], "out": [x, y] }, ... ] }
//
// Handles are relative to their point ("in" and "out" may be left out); "bake_interval" too.
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/scene2d/curve_2d.h"

namespace app::curve_json {

inline constexpr double MAX_COORDINATE = 100000;
inline constexpr double MIN_BAKE_INTERVAL = 0.5;
inline constexpr double MAX_BAKE_INTERVAL = 100;
// Far more than a screen holds, and few enough baked points to keep.
inline constexpr double MAX_CURVE_LENGTH = 50000;

// [x, y] of two numbers within ±MAX_COORDINATE.
std::optional<engine::Vector2> read_point(const engine::Variant& v);

// Null, with what is wrong in `error`, when the value is not such an object, a point or handle
// lies beyond ±100000 px, the bake interval is not 0.5 to 100 px, or the curve has fewer than
// two points or may be longer than 50000 px.
engine::Ref<engine::Curve2D> read_curve(const engine::Variant& value, std::string& error);

}  // namespace app::curve_json

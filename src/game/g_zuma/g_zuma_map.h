#pragma once
// One Zuma track, shipped as the resource of a ":MAP" skin:
//
//   { "type": "ZumaMap", "id": 1, "starting_balls": 30, "shooter_position": [0, 0],
//     "curve": { "bake_interval": 5,
//                "points": [ { "position": [x, y], "in": [x, y], "out": [x, y] }, ... ] } }
//
// World coordinates have their origin at the screen's centre; handles are relative to their
// point ("in" and "out" may be left out). Balls enter at the curve's start; the hole is at its end.
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"
#include "engine/scene2d/curve_2d.h"

namespace app {

class ZumaMap : public engine::Resource {
 public:
  static constexpr const char* TYPE = "ZumaMap";
  static constexpr int64_t MAX_STARTING_BALLS = 1000;
  static constexpr double MAX_COORDINATE = 100000;
  static constexpr double MIN_BAKE_INTERVAL = 0.5;
  static constexpr double MAX_BAKE_INTERVAL = 100;
  // Far more than a screen holds, and few enough baked points to keep.
  static constexpr double MAX_CURVE_LENGTH = 50000;

  int64_t id = 0;
  int64_t starting_balls = 0;
  engine::Vector2 shooter_position;
  engine::Ref<engine::Curve2D> curve;

  std::string get_resource_type() const override { return TYPE; }

  // Null (logged with the path) when a field is missing or of the wrong kind, a point or handle
  // lies beyond ±100000 px, the bake interval is not 0.5 to 100 px, or the curve has fewer than
  // two points or may be longer than 50000 px.
  static engine::Ref<ZumaMap> from_data(const engine::Dictionary& data, const std::string& path);
  // The resource loader's type and the skins' resource kind.
  static void register_type();
};

}  // namespace app

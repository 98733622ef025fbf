#pragma once
// A Color Switch level as read from its file, before any node is made:
//
//   { "type": "CsLevel", "height": 600, "children": [ node, ... ] }
//
// where a node is one of (positions [x, y] in px from the parent, rotations in degrees):
//   { "sensor": { "color": 0..3, "position", "rotation",
//                 "arc": { "radius", "thickness", "from_deg", "to_deg" }
//                 | "rect": { "size": [w, h] } | "polygon": { "points": [[x, y], ...] } } }
//   { "spinner": { "position", "rotation", "speed": rad/s, "children": [ node, ... ] } }
//   { "path": { "position", "curve": <the shared curve JSON>, "loop", "speed_multiplier",
//               "speed_curve": [[ratio, ratios per second], ...],
//               "followers": [ { "ratio", "children": [ node, ... ] }, ... ] } }
//   { "switcher": { "position" } }
// An arc runs clockwise on screen from from_deg to to_deg, 0 pointing right.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"
#include "engine/scene2d/curve_2d.h"

namespace app {

struct CsShapeData {
  enum class Kind { ARC, RECT, POLYGON } kind = Kind::RECT;
  float radius = 0, thickness = 0, from_deg = 0, to_deg = 0;  // arc
  engine::Vector2 size;                                       // rect
  // The outline the sensor collides with: the polygon's, the rect's corners, or the arc's in
  // steps of at most 15 degrees (few pieces for the physics world).
  std::vector<engine::Vector2> points;
  // The arc's outline in steps of at most `step_deg` (the others' points).
  std::vector<engine::Vector2> outline(float step_deg) const;
};

struct CsNodeData {
  enum class Kind { SENSOR, SPINNER, PATH, SWITCHER } kind = Kind::SENSOR;
  engine::Vector2 position;
  float rotation_deg = 0;
  int color = 0;  // sensor
  CsShapeData shape;
  float speed = 1;                     // spinner, rad/s
  engine::Ref<engine::Curve2D> curve;  // path
  bool loop = true;
  float speed_multiplier = 1;
  std::vector<engine::Vector2> speed_curve;  // (ratio, ratios per second), sorted by ratio
  struct Follower {
    float ratio = 0;
    std::vector<CsNodeData> children;
  };
  std::vector<Follower> followers;
  std::vector<CsNodeData> children;  // spinner
};

struct CsLevelData {
  static constexpr const char* TYPE = "CsLevel";
  static constexpr double MIN_HEIGHT = 50;
  static constexpr double MAX_HEIGHT = 5000;
  static constexpr double MAX_EXTENT = 5000;  // px, of sizes, radii and positions
  static constexpr double MAX_SPEED = 50;     // rad/s, ratios/s and multipliers
  static constexpr int MAX_DEPTH = 6;
  static constexpr int MAX_NODES = 256;
  static constexpr int MAX_POINTS = 64;

  float height = 0;
  std::vector<CsNodeData> children;

  // Every sensor colour below the level, in reading order.
  std::vector<int> sensor_colors() const;

  // Nothing (one error line naming `path` and what is wrong) for a missing or wrong field, a
  // colour outside 0..3, a size beyond the bounds above, or too deep or too many nodes.
  static std::optional<CsLevelData> read(const engine::Dictionary& data, const std::string& path);
};

}  // namespace app

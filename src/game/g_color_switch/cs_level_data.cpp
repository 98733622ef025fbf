/*
 * Turns a parsed level file into a tree of plain structs, checking it on the way.
 * CsLevelData::read checks the type and the height, then Reader walks the nodes: children() and
 * node() call each other, shape() fills in a sensor's outline, and number() and point() check
 * single fields. The node count and the first error are shared by the whole walk. A failure passes
 * up as false and read() drops the half-built level, so its caller gets a complete level or
 * nothing.
 */
#include "game/g_color_switch/cs_level_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "game/curve/curve_json.h"
#include "game/g_color_switch/cs_rules.h"

namespace app {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;

namespace {

// Degrees of arc per collision outline step.
constexpr float kArcStep = 15.f;

struct Reader {
  const std::string& path;
  int nodes = 0;
  std::string error;

  // Keeps the first message only, so a caller may add a broader one without losing the exact
  // cause. Returns false so that a check can end in a single return statement.
  bool fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
  }

  // A value of the wrong type becomes an empty object, so an "arc" of 5 is reported through its
  // "radius", which is then missing.
  static Dictionary dict(const Variant& v) {
    return v.is_dictionary() ? v.as_dictionary() : Dictionary{};
  }

  // A number within ±limit, or `fallback` when missing (no fallback: required).
  bool number(const Dictionary& d, const char* key, double limit, float& out,
              std::optional<float> fallback = std::nullopt) {
    const Variant v = d.get(key);
    if (v.is_null() && fallback) {
      out = *fallback;
      return true;
    }
    const double x = v.as_float();
    // The negated <= also refuses NaN, for which <= is false. A missing required key ends here
    // too, as null is not a number.
    if (!v.is_number() || !(std::abs(x) <= limit))
      return fail(engine::format("\"%s\" is not a number within ±%g", key, limit));
    out = float(x);
    return true;
  }

  bool point(const Dictionary& d, const char* key, Vector2& out) {
    const Variant v = d.get(key);
    if (v.is_null()) return true;  // the parent's origin
    const auto p = curve_json::read_point(v);
    if (!p || std::abs(p->x) > CsLevelData::MAX_EXTENT || std::abs(p->y) > CsLevelData::MAX_EXTENT)
      return fail(engine::format("\"%s\" is not a point", key));
    out = *p;
    return true;
  }

  // The first key found decides, so an arc wins over a rect or a polygon given beside it.
  bool shape(const Dictionary& d, CsShapeData& s) {
    constexpr double kMax = CsLevelData::MAX_EXTENT;
    if (d.has("arc")) {
      const Dictionary a = dict(d.get("arc"));
      s.kind = CsShapeData::Kind::ARC;
      if (!number(a, "radius", kMax, s.radius) || !number(a, "thickness", kMax, s.thickness) ||
          !number(a, "from_deg", 3600, s.from_deg) || !number(a, "to_deg", 3600, s.to_deg))
        return false;
      const float span = s.to_deg - s.from_deg;
      // The angles do not wrap: an arc across 0 is written 350 to 370, a span of 20, while 350 to
      // 10 gives -340 and is refused. A thickness equal to the radius leaves no hole.
      if (!(s.thickness > 0 && s.thickness <= s.radius && span > 0 && span <= 360))
        return fail("the arc needs 0 < thickness <= radius and 0 < to_deg - from_deg <= 360");
      // outline() computes an arc only when kind is already ARC; before that it would return the
      // still empty points.
      s.points = s.outline(kArcStep);
      return true;
    }
    if (d.has("rect")) {
      s.kind = CsShapeData::Kind::RECT;
      const auto size = curve_json::read_point(dict(d.get("rect")).get("size"));
      if (!size || !(size->x > 0 && size->y > 0) || size->x > kMax || size->y > kMax)
        return fail("the rect needs a positive \"size\"");
      s.size = *size;
      const Vector2 h = *size / 2;
      // The corners lie around the sensor's position: a size of 40 by 20 gives x ±20 and y ±10.
      s.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      return true;
    }
    if (d.has("polygon")) {
      s.kind = CsShapeData::Kind::POLYGON;
      const Variant pts = dict(d.get("polygon")).get("points");
      const Array list = pts.is_array() ? pts.as_array() : Array{};
      if (list.size() < 3 || list.size() > size_t(CsLevelData::MAX_POINTS))
        return fail(engine::format("the polygon needs 3 to %d points", CsLevelData::MAX_POINTS));
      for (size_t i = 0; i < list.size(); ++i) {
        const auto p = curve_json::read_point(list.get(i, {}));
        if (!p || std::abs(p->x) > kMax || std::abs(p->y) > kMax)
          return fail(engine::format("polygon point %d is not a point", int(i)));
        s.points.push_back(*p);
      }
      return true;
    }
    return fail("a sensor needs an \"arc\", a \"rect\" or a \"polygon\"");
  }

  bool children(const Variant& v, int depth, std::vector<CsNodeData>& out) {
    if (v.is_null()) return true;
    if (!v.is_array()) return fail("\"children\" is not a list");
    // The level's own nodes have depth 1 and each spinner or follower adds 1, so a list at depth 7
    // is refused, even an empty one. This also bounds the recursion.
    if (depth > CsLevelData::MAX_DEPTH)
      return fail(engine::format("nodes nest deeper than %d", CsLevelData::MAX_DEPTH));
    const Array list = v.as_array();
    for (size_t i = 0; i < list.size(); ++i) {
      // Counted over the whole level, not per list: node 256 is accepted and node 257 is refused.
      if (++nodes > CsLevelData::MAX_NODES)
        return fail(engine::format("more than %d nodes", CsLevelData::MAX_NODES));
      CsNodeData n;
      if (!node(dict(list.get(i, {})), depth, n)) return false;
      out.push_back(std::move(n));
    }
    return true;
  }

  bool node(const Dictionary& d, int depth, CsNodeData& n) {
    constexpr double kSpeed = CsLevelData::MAX_SPEED;
    if (d.has("sensor")) {
      const Dictionary s = dict(d.get("sensor"));
      n.kind = CsNodeData::Kind::SENSOR;
      const Variant c = s.get("color");
      if (!c.is_int() || c.as_int() < 0 || c.as_int() >= cs_rules::COLOR_COUNT)
        return fail("a sensor's \"color\" is not 0 to 3");
      n.color = int(c.as_int());
      return point(s, "position", n.position) && number(s, "rotation", 3600, n.rotation_deg, 0) &&
             shape(s, n.shape);
    }
    if (d.has("spinner")) {
      const Dictionary s = dict(d.get("spinner"));
      n.kind = CsNodeData::Kind::SPINNER;
      return point(s, "position", n.position) && number(s, "rotation", 3600, n.rotation_deg, 0) &&
             number(s, "speed", kSpeed, n.speed, 1.f) &&
             children(s.get("children"), depth + 1, n.children);
    }
    if (d.has("path")) {
      const Dictionary p = dict(d.get("path"));
      n.kind = CsNodeData::Kind::PATH;
      if (!point(p, "position", n.position) ||
          !number(p, "speed_multiplier", kSpeed, n.speed_multiplier, 1.f))
        return false;
      const Variant loop = p.get("loop");
      if (!loop.is_null() && !loop.is_bool()) return fail("\"loop\" is not true or false");
      // A path loops unless the file says false.
      n.loop = loop.is_null() || loop.as_bool();
      n.curve = curve_json::read_curve(p.get("curve"), error);
      if (!n.curve) return false;
      const Variant sc = p.get("speed_curve");
      const Array points = sc.is_array() ? sc.as_array() : Array{};
      if (points.size() == 0 || points.size() > size_t(CsLevelData::MAX_POINTS))
        return fail(
            engine::format("\"speed_curve\" needs 1 to %d points", CsLevelData::MAX_POINTS));
      for (size_t i = 0; i < points.size(); ++i) {
        const auto q = curve_json::read_point(points.get(i, {}));
        if (!q || q->x < 0 || q->x > 1 || std::abs(q->y) > kSpeed)
          return fail(engine::format("speed_curve point %d is not [ratio 0..1, speed]", int(i)));
        n.speed_curve.push_back(*q);
      }
      // Stable, so points with the same ratio stay in file order: [0.5, 1], [0, 2], [0.5, 3]
      // becomes [0, 2], [0.5, 1], [0.5, 3].
      std::stable_sort(n.speed_curve.begin(), n.speed_curve.end(),
                       [](Vector2 a, Vector2 b) { return a.x < b.x; });
      const Variant f = p.get("followers");
      if (!f.is_array() || f.as_array().size() == 0) return fail("a path needs \"followers\"");
      const Array followers = f.as_array();
      for (size_t i = 0; i < followers.size(); ++i) {
        // A follower counts as a node as well: a path with 3 followers that carry one sensor each
        // uses 1 + 3 + 3 = 7.
        if (++nodes > CsLevelData::MAX_NODES)
          return fail(engine::format("more than %d nodes", CsLevelData::MAX_NODES));
        const Dictionary fd = dict(followers.get(i, {}));
        CsNodeData::Follower follower;
        // number() lets -1 to 1 through, so the lower end is tested here. For a ratio of 2 its own
        // message stands, since fail() keeps the first.
        if (!number(fd, "ratio", 1, follower.ratio, 0.f) || follower.ratio < 0)
          return fail("a follower's \"ratio\" is not 0 to 1");
        if (!children(fd.get("children"), depth + 1, follower.children)) return false;
        n.followers.push_back(std::move(follower));
      }
      return true;
    }
    if (d.has("switcher")) {
      n.kind = CsNodeData::Kind::SWITCHER;
      return point(dict(d.get("switcher")), "position", n.position);
    }
    return fail("a node is none of \"sensor\", \"spinner\", \"path\" or \"switcher\"");
  }
};

}  // namespace

std::vector<Vector2> CsShapeData::outline(float step_deg) const {
  if (kind != Kind::ARC) return points;
  std::vector<Vector2> out;
  const float span = to_deg - from_deg;
  // At 15 degrees a step, an arc of 90 degrees takes 6 steps, which makes 7 points on each edge
  // and 14 in all. Even a very short arc gets 2 steps.
  const int steps = std::max(2, int(std::ceil(span / step_deg)));
  const float inner = radius - thickness;
  for (int i = 0; i <= steps; ++i) {
    const float a = float(engine::deg_to_rad(from_deg + span * float(i) / float(steps)));
    out.push_back(Vector2{std::cos(a), std::sin(a)} * radius);
  }
  // Runs back along the inner edge, so that both edges join into one loop instead of crossing
  // over.
  for (int i = steps; i >= 0; --i) {
    const float a = float(engine::deg_to_rad(from_deg + span * float(i) / float(steps)));
    out.push_back(Vector2{std::cos(a), std::sin(a)} * inner);
  }
  return out;
}

namespace {

// Goes depth first and keeps repeated colours: a sensor of colour 2 followed by a spinner holding
// 0 and 2 gives 2, 0, 2.
void collect_colors(const std::vector<CsNodeData>& nodes, std::vector<int>& out) {
  for (const CsNodeData& n : nodes) {
    if (n.kind == CsNodeData::Kind::SENSOR) out.push_back(n.color);
    collect_colors(n.children, out);
    for (const auto& f : n.followers) collect_colors(f.children, out);
  }
}

}  // namespace

std::vector<int> CsLevelData::sensor_colors() const {
  std::vector<int> out;
  collect_colors(children, out);
  return out;
}

std::optional<CsLevelData> CsLevelData::read(const Dictionary& data, const std::string& path) {
  Reader r{path, 0, {}};
  CsLevelData level;
  // The children are read only if type and height were accepted. A height of 40 passes number()
  // but fails the minimum; a height that is not a number leaves its error set, which skips the
  // last branch.
  if (data.get("type").as_string("") != TYPE) {
    r.fail(engine::format("\"type\" is not \"%s\"", TYPE));
  } else if (r.number(data, "height", MAX_HEIGHT, level.height) && level.height < MIN_HEIGHT) {
    r.fail(engine::format("\"height\" is not %g to %g px", MIN_HEIGHT, MAX_HEIGHT));
  } else if (r.error.empty()) {
    r.children(data.get("children"), 1, level.children);
  }
  if (!r.error.empty()) {
    engine::log_error("Color Switch level %s: %s", path, r.error);
    return std::nullopt;
  }
  return level;
}

}  // namespace app

/*
 * Builds a ZumaMap from parsed data, or logs the reason and returns null. `from_data` checks the
 * plain fields, adds the curve's points one by one and then limits its length; `read_point` vets
 * each coordinate pair. `register_type` makes the loader use `from_data` for this type, so it has
 * to run before such a map is loaded.
 */
#include "game/g_zuma/g_zuma_map.h"

#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "global/services/skins/skin_loader.h"

namespace app {

using engine::Variant;
using engine::Vector2;

namespace {

// Gives nothing unless the value is an array of exactly two numbers in range. The range test is a
// negated "at most", so NaN fails it as well.
std::optional<Vector2> read_point(const Variant& v) {
  if (!v.is_array()) return std::nullopt;
  const engine::Array a = v.as_array();
  if (a.size() != 2 || !a.get(0, {}).is_number() || !a.get(1, {}).is_number()) return std::nullopt;
  const double x = a.get(0, {}).as_float(), y = a.get(1, {}).as_float();
  // Far beyond any screen: such a curve would bake into an endless list of points.
  if (!(std::abs(x) <= ZumaMap::MAX_COORDINATE) || !(std::abs(y) <= ZumaMap::MAX_COORDINATE))
    return std::nullopt;
  return Vector2{float(x), float(y)};
}

}  // namespace

engine::Ref<ZumaMap> ZumaMap::from_data(const engine::Dictionary& data, const std::string& path) {
  auto map = engine::make_ref<ZumaMap>();
  const Variant id = data.get("id");
  const Variant balls = data.get("starting_balls");
  if (!id.is_int()) {
    engine::log_error("Zuma map %s: \"id\" is not a whole number", path);
    return nullptr;
  }
  if (!balls.is_int() || balls.as_int() < 0 || balls.as_int() > MAX_STARTING_BALLS) {
    engine::log_error("Zuma map %s: \"starting_balls\" is not a count of balls", path);
    return nullptr;
  }
  const auto shooter = read_point(data.get("shooter_position"));
  if (!shooter) {
    engine::log_error("Zuma map %s: \"shooter_position\" is not a point", path);
    return nullptr;
  }
  const Variant curve = data.get("curve");
  // A missing or wrong curve becomes an empty dictionary, so the test on its points reports that
  // case too.
  const engine::Dictionary c = curve.is_dictionary() ? curve.as_dictionary() : engine::Dictionary{};
  const Variant points = c.get("points");
  if (!points.is_array() || points.as_array().size() < 2) {
    engine::log_error("Zuma map %s: the curve needs a list of two or more points", path);
    return nullptr;
  }
  map->curve = engine::make_ref<engine::Curve2D>();
  const Variant interval = c.get("bake_interval");
  // Without an interval the curve keeps its own default.
  if (!interval.is_null()) {
    const double v = interval.as_float();
    if (!interval.is_number() || !(v >= MIN_BAKE_INTERVAL && v <= MAX_BAKE_INTERVAL)) {
      engine::log_error("Zuma map %s: \"bake_interval\" is not from %g to %g px", path,
                        MIN_BAKE_INTERVAL, MAX_BAKE_INTERVAL);
      return nullptr;
    }
    map->curve->set_bake_interval(float(interval.as_float()));
  }
  const engine::Array list = points.as_array();
  for (size_t i = 0; i < list.size(); ++i) {
    const Variant p = list.get(i, {});
    const engine::Dictionary d = p.is_dictionary() ? p.as_dictionary() : engine::Dictionary{};
    const auto position = read_point(d.get("position"));
    const Variant in = d.get("in"), out = d.get("out");
    // A handle left out is a zero offset; one that is present but malformed refuses the whole map.
    const auto in_v = in.is_null() ? Vector2{} : read_point(in);
    const auto out_v = out.is_null() ? Vector2{} : read_point(out);
    if (!position || !in_v || !out_v) {
      engine::log_error("Zuma map %s: curve point %d is not a position with handles", path, int(i));
      return nullptr;
    }
    map->curve->add_point(*position, *in_v, *out_v);
  }
  // The control polygon is never shorter than the curve: a bound that needs no bake.
  double bound = 0;
  // Each stretch adds its two handles and the line between their ends. From (0, 0) with out (0,
  // 100) to (300, 0) with in (0, 100) that is 100 + 300 + 100 = 500. As this overestimates bent
  // curves, one slightly under the limit can still be refused. The first point's "in" and the last
  // point's "out" do not count.
  for (int i = 0; i + 1 < map->curve->get_point_count(); ++i) {
    const Vector2 a = map->curve->get_point_position(i);
    const Vector2 b = map->curve->get_point_position(i + 1);
    const Vector2 a_out = a + map->curve->get_point_out(i);
    const Vector2 b_in = b + map->curve->get_point_in(i + 1);
    bound += double(a.distance_to(a_out)) + double(a_out.distance_to(b_in)) +
             double(b_in.distance_to(b));
  }
  if (bound > MAX_CURVE_LENGTH) {
    engine::log_error("Zuma map %s: the curve is longer than %g px", path, MAX_CURVE_LENGTH);
    return nullptr;
  }
  map->id = id.as_int();
  map->starting_balls = balls.as_int();
  map->shooter_position = *shooter;
  return map;
}

void ZumaMap::register_type() {
  engine::ResourceLoader::register_type(
      TYPE, [](const engine::Dictionary& d, const std::string& path) -> engine::Ref<Resource> {
        return from_data(d, path);
      });
  // The skin loader has its own list of kinds, so the type is registered there as well.
  SkinLoader::register_resource_kind(TYPE);
}

}  // namespace app

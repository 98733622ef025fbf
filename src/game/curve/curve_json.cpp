/*
 * Turns parsed JSON into a curve, checking every number before it reaches the curve object.
 * read_curve takes the bake interval first, then passes each position and handle through
 * read_point, and finally limits the total length. The first problem ends the reading with a null
 * result and a message in error, which is left untouched on success.
 */
#include "game/curve/curve_json.h"

#include <cmath>

#include "engine/core/log.h"

namespace app::curve_json {

using engine::Variant;
using engine::Vector2;

std::optional<Vector2> read_point(const Variant& v) {
  if (!v.is_array()) return std::nullopt;
  const engine::Array a = v.as_array();
  if (a.size() != 2 || !a.get(0, {}).is_number() || !a.get(1, {}).is_number()) return std::nullopt;
  const double x = a.get(0, {}).as_float(), y = a.get(1, {}).as_float();
  // Far beyond any screen: such a curve would bake into an endless list of points.
  if (!(std::abs(x) <= MAX_COORDINATE) || !(std::abs(y) <= MAX_COORDINATE)) return std::nullopt;
  return Vector2{float(x), float(y)};
}

engine::Ref<engine::Curve2D> read_curve(const Variant& value, std::string& error) {
  // Any other kind of value becomes an empty dictionary, so it fails the points check below with
  // the same message.
  const engine::Dictionary c = value.is_dictionary() ? value.as_dictionary() : engine::Dictionary{};
  const Variant points = c.get("points");
  if (!points.is_array() || points.as_array().size() < 2) {
    error = "the curve needs a list of two or more points";
    return nullptr;
  }
  auto curve = engine::make_ref<engine::Curve2D>();
  const Variant interval = c.get("bake_interval");
  if (!interval.is_null()) {
    const double v = interval.as_float();
    if (!interval.is_number() || !(v >= MIN_BAKE_INTERVAL && v <= MAX_BAKE_INTERVAL)) {
      error = engine::format("\"bake_interval\" is not from %g to %g px", MIN_BAKE_INTERVAL,
                             MAX_BAKE_INTERVAL);
      return nullptr;
    }
    curve->set_bake_interval(float(v));
  }
  const engine::Array list = points.as_array();
  for (size_t i = 0; i < list.size(); ++i) {
    const Variant p = list.get(i, {});
    const engine::Dictionary d = p.is_dictionary() ? p.as_dictionary() : engine::Dictionary{};
    const auto position = read_point(d.get("position"));
    const Variant in = d.get("in"), out = d.get("out");
    // A handle left out is a zero offset, while one that is present but malformed gives no value
    // and rejects the curve.
    const auto in_v = in.is_null() ? Vector2{} : read_point(in);
    const auto out_v = out.is_null() ? Vector2{} : read_point(out);
    if (!position || !in_v || !out_v) {
      error = engine::format("curve point %d is not a position with handles", int(i));
      return nullptr;
    }
    curve->add_point(*position, *in_v, *out_v);
  }
  // The control polygon is never shorter than the curve: a bound that needs no bake.
  double bound = 0;
  // Each segment adds the path from point to out handle to next in handle to next point. From (0,
  // 0) with out (0, 50) to (100, 0) with in (0, 50), that is 50 + 100 + 50 = 200. The first
  // point's in handle and the last point's out handle shape no segment and are not counted.
  for (int i = 0; i + 1 < curve->get_point_count(); ++i) {
    const Vector2 a = curve->get_point_position(i);
    const Vector2 b = curve->get_point_position(i + 1);
    const Vector2 a_out = a + curve->get_point_out(i);
    const Vector2 b_in = b + curve->get_point_in(i + 1);
    bound += double(a.distance_to(a_out)) + double(a_out.distance_to(b_in)) +
             double(b_in.distance_to(b));
  }
  // Since the bound can exceed the real length, a strongly bent curve may be refused although it
  // is itself shorter than the limit.
  if (bound > MAX_CURVE_LENGTH) {
    error = engine::format("the curve is longer than %g px", MAX_CURVE_LENGTH);
    return nullptr;
  }
  return curve;
}

}  // namespace app::curve_json

#include "game/g_zuma/g_zuma_map.h"

#include "engine/core/log.h"
#include "game/curve/curve_json.h"
#include "global/services/skins/skin_loader.h"

namespace app {

using engine::Variant;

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
  const auto shooter = curve_json::read_point(data.get("shooter_position"));
  if (!shooter) {
    engine::log_error("Zuma map %s: \"shooter_position\" is not a point", path);
    return nullptr;
  }
  std::string error;
  map->curve = curve_json::read_curve(data.get("curve"), error);
  if (!map->curve) {
    engine::log_error("Zuma map %s: %s", path, error);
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
  SkinLoader::register_resource_kind(TYPE);
}

}  // namespace app

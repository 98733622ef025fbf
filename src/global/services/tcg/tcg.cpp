/*
 * Converts a card between its object and its data dictionary, and gives each rarity a colour.
 * register_type hands from_data to ResourceLoader, which then builds cards from data of this type.
 * The id is carried in neither direction, so the code that loads a card has to set it.
 */
#include "global/services/tcg/tcg.h"

#include "engine/core/log.h"

namespace app {

engine::Color Tcg::get_rarity_color(Rarity rarity) {
  switch (rarity) {
    case RARE:
      return engine::Color::from_rgba8(0x2c, 0xae, 0xc0);
    case EPIC:
      return engine::Color::from_rgba8(0xfd, 0xcd, 0x14);
    case LEGENDARY:
      return engine::Color::from_rgba8(0xe6, 0x67, 0xa3);
    case COMMON:
    default:
      return engine::Color::from_rgba8(0xdf, 0xdf, 0xdf);
  }
}

bool Tcg::to_data(engine::Dictionary& data) const {
  data.set("texture", texture);
  data.set("rarity", int64_t(rarity));
  return true;
}

engine::Ref<Tcg> Tcg::from_data(const engine::Dictionary& data, const std::string& path) {
  auto card = engine::make_ref<Tcg>();
  const engine::Variant texture = data.get("texture");
  if (texture.is_string()) {
    card->texture = texture.as_string();
  } else if (!texture.is_null()) {
    engine::log_error("Card %s: \"texture\" is not a path", path);
    return nullptr;
  }
  const engine::Variant rarity = data.get("rarity");
  if (!rarity.is_null()) {
    // TcgManager uses the rarity as an index into four lists, so 3 passes and 4 is refused; a
    // missing field leaves the card common.
    if (!rarity.is_int() || rarity.as_int() < 0 || rarity.as_int() >= RARITY_COUNT) {
      engine::log_error("Card %s: invalid rarity %s", path, rarity.to_string());
      return nullptr;
    }
    card->rarity = Rarity(rarity.as_int());
  }
  return card;
}

void Tcg::register_type() {
  engine::ResourceLoader::register_type(
      TYPE, [](const engine::Dictionary& d, const std::string& path) -> engine::Ref<Resource> {
        return from_data(d, path);
      });
}

}  // namespace app

#pragma once
// One collectible card: its picture and rarity. Shipped as resources/tcg/tcg_<id>.json:
//
//   { "type": "Tcg", "texture": "res://resources/tcg/tcg_7.svg", "rarity": 2 }
//
// The id is not stored in the card: it comes from the file name (tcg_007 is card 7).
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/io/resource_loader.h"

namespace app {

class Tcg : public engine::Resource {
 public:
  static constexpr const char* TYPE = "Tcg";
  enum Rarity { COMMON = 0, RARE = 1, EPIC = 2, LEGENDARY = 3 };
  static constexpr int RARITY_COUNT = 4;

  std::string texture;  // res:// path of the picture
  Rarity rarity = COMMON;
  int64_t id = 0;  // from the file name

  // Fixed colours from the default palette, whatever palette is in force.
  static engine::Color get_rarity_color(Rarity rarity);

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  // Null (logged) for a rarity outside 0-3 or fields of the wrong kind.
  static engine::Ref<Tcg> from_data(const engine::Dictionary& data, const std::string& path);
  static void register_type();
};

}  // namespace app

#pragma once
// The pictures of a card skin: one layered picture per face, a large-pip design per suit, the
// back and the jokers, and a rank text per rank in a normal and a large version.
//
// Data form ("type": "CardSkinPreset"); every field is optional:
//   "spade_A" ... "spade_K", "heart_*", "club_*", "diamond_*"   TextureGroup (object or path)
//   "joker_red", "joker_black", "back"                          TextureGroup
//   "large_spade_general", "large_spade_J" ... (per suit)       TextureGroup
//   "text_A" ... "text_K", "large_text_A" ... "large_text_K"    TextureLayer (object or path)
// where the rank part is A, 2 to 10, J, Q or K. Unknown keys, entries of the wrong kind and
// layers whose picture file is missing are logged and left out; a malformed file gives a preset
// with nothing set (blank faces).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/io/resource_loader.h"
#include "game/card/card_value.h"
#include "global/gui/texture_group.h"
#include "global/gui/texture_layer.h"

namespace app {

class CardSkinPreset : public engine::Resource {
 public:
  static constexpr const char* TYPE = "CardSkinPreset";

  // A slot of the preset: where a field name lands.
  struct Slot {
    enum Kind { FACE, LARGE_GENERAL, LARGE_COURT, BACK, JOKER_BLACK, JOKER_RED, TEXT, LARGE_TEXT };
    Kind kind = FACE;
    int suit = 0;  // 0 spades, 1 hearts, 2 clubs, 3 diamonds (FACE, LARGE_*)
    int rank = 0;  // 0 ace .. 12 king (FACE, TEXT, LARGE_TEXT); 0 jack .. 2 king (LARGE_COURT)
    bool operator==(const Slot&) const = default;
  };
  // The slot of a field name, none for an unknown name.
  static std::optional<Slot> slot_of(std::string_view name);
  static std::string name_of(const Slot& slot);

  std::array<std::array<engine::Ref<TextureGroup>, 13>, 4> faces;
  std::array<engine::Ref<TextureGroup>, 4> large_general;
  std::array<std::array<engine::Ref<TextureGroup>, 3>, 4> large_court;
  engine::Ref<TextureGroup> back, joker_black, joker_red;
  std::array<engine::Ref<TextureLayer>, 13> texts, large_texts;

  engine::Ref<TextureGroup> get_texture_group(card::Suit suit, card::Rank rank,
                                              bool large = false) const;
  engine::Ref<TextureLayer> get_text_layer(card::Rank rank, bool large = false) const;

  std::string get_resource_type() const override { return TYPE; }
  bool to_data(engine::Dictionary& data) const override;
  static engine::Ref<CardSkinPreset> from_data(const engine::Dictionary& data,
                                               const std::string& path);
  // Registers "CardSkinPreset" (and the texture types) with the resource and skin loaders.
  static void register_type();
};

}  // namespace app

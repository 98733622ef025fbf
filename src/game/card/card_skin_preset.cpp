/*
 * Maps a skin's field names to slots and back, loads the slots from a dictionary, writes them out
 * and looks up the picture for a card. from_data passes each key through slot_of, reads the value
 * as a group or a single layer and stores it at the slot's indexes; to_data walks the same slots
 * and names them with name_of. Slot indexes start at zero while Suit and Rank start at one for
 * spades and the ace, so the lookups subtract one. A lookup gives null for a slot that is not set
 * or a card that has none.
 */
#include "game/card/card_skin_preset.h"

#include <charconv>

#include "engine/core/log.h"
#include "global/services/skins/skin_loader.h"

namespace app {

using card::Rank;
using card::Suit;
using engine::Ref;

namespace {

// In the order of Suit from SPADES on, so an index here equals int(suit) - 1. Reordering would
// file pictures under the wrong suit and change the names that to_data writes.
constexpr std::array<std::string_view, 4> kSuits = {"spade", "heart", "club", "diamond"};
constexpr std::array<std::string_view, 3> kCourts = {"J", "Q", "K"};

// The reverse of parse_rank: index 1 gives "2" and index 9 gives "10".
std::string rank_text(int rank) {
  switch (rank) {
    case 0:
      return "A";
    case 10:
      return "J";
    case 11:
      return "Q";
    case 12:
      return "K";
    default:
      return std::to_string(rank + 1);
  }
}

// 0 to 12 for A, 2 to 10, J, Q, K.
std::optional<int> parse_rank(std::string_view s) {
  if (s == "A") return 0;
  if (s == "J") return 10;
  if (s == "Q") return 11;
  if (s == "K") return 12;
  int n = 0;
  // A leading zero is refused so that each rank has one spelling; "07" would otherwise land in the
  // same slot as "7".
  if (s.empty() || s[0] == '0') return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars stops at the first character that is not a digit, so the end test is what refuses
  // "7x". The number 1 is refused because the ace is written "A"; "10" passes and gives index 9.
  if (ec != std::errc() || end != s.data() + s.size() || n < 2 || n > 10) return std::nullopt;
  return n - 1;
}

std::optional<int> parse_suit(std::string_view s) {
  for (int i = 0; i < 4; ++i)
    if (s == kSuits[i]) return i;
  return std::nullopt;
}

// Shortens `s` only on a match, so slot_of can try one prefix after another on the same view.
bool starts(std::string_view& s, std::string_view prefix) {
  if (!s.starts_with(prefix)) return false;
  s.remove_prefix(prefix.size());
  return true;
}

// A layer whose picture is named but absent is dropped, so a card never draws a hole.
bool layer_present(const Ref<TextureLayer>& layer, const std::string& path,
                   const std::string& field) {
  if (!layer) return false;
  // A layer that names no file has nothing to be missing and is kept.
  if (layer->texture_path.empty() || engine::ResourceLoader::exists(layer->texture_path))
    return true;
  engine::log_error("Card skin preset %s: %s: picture %s is missing, layer skipped", path, field,
                    layer->texture_path);
  return false;
}

// An inline object or the path of a file of that type.
template <typename T>
Ref<T> read_entry(const engine::Variant& v, const std::string& path, const std::string& field,
                  const char* what) {
  // Stays null for a value of another kind as well as for a failed load, so both end in the one
  // log line below.
  Ref<T> entry;
  if (v.is_dictionary())
    entry = T::from_data(v.as_dictionary(), path);
  else if (v.is_string())
    entry = engine::ResourceLoader::load_as<T>(v.as_string());
  if (!entry) engine::log_error("Card skin preset %s: %s is not a %s", path, field, what);
  return entry;
}

Ref<TextureLayer> read_layer(const engine::Variant& v, const std::string& path,
                             const std::string& field) {
  Ref<TextureLayer> layer = read_entry<TextureLayer>(v, path, field, "texture layer");
  return layer_present(layer, path, field) ? layer : nullptr;
}

Ref<TextureGroup> read_group(const engine::Variant& v, const std::string& path,
                             const std::string& field) {
  Ref<TextureGroup> group = read_entry<TextureGroup>(v, path, field, "texture group");
  // Only the layers are pruned. A group that loses all of them is still returned, empty but not
  // null, and so still counts as set in get_texture_group.
  if (group)
    std::erase_if(group->layers,
                  [&](const Ref<TextureLayer>& l) { return !layer_present(l, path, field); });
  return group;
}

}  // namespace

std::optional<CardSkinPreset::Slot> CardSkinPreset::slot_of(std::string_view name) {
  std::string_view s = name;
  // Whole names are matched before any splitting, since "joker_red" holds an underscore and would
  // be refused for having "joker" as its suit.
  if (s == "back") return Slot{Slot::BACK};
  if (s == "joker_black") return Slot{Slot::JOKER_BLACK};
  if (s == "joker_red") return Slot{Slot::JOKER_RED};
  const bool large = starts(s, "large_");
  if (starts(s, "text_")) {
    if (auto r = parse_rank(s)) return Slot{large ? Slot::LARGE_TEXT : Slot::TEXT, 0, *r};
    return std::nullopt;
  }
  // What is left is a suit and a rank part. For "large_heart_Q" the prefix is already gone,
  // "heart" gives suit 1 and "Q" gives court 1. "large_heart_7" matches nothing, because the
  // number cards share the suit's general design.
  const auto sep = s.find('_');
  if (sep == std::string_view::npos) return std::nullopt;
  const auto suit = parse_suit(s.substr(0, sep));
  if (!suit) return std::nullopt;
  const std::string_view rest = s.substr(sep + 1);
  if (!large) {
    if (auto r = parse_rank(rest)) return Slot{Slot::FACE, *suit, *r};
    return std::nullopt;
  }
  if (rest == "general") return Slot{Slot::LARGE_GENERAL, *suit, 0};
  for (int i = 0; i < 3; ++i)
    if (rest == kCourts[i]) return Slot{Slot::LARGE_COURT, *suit, i};
  return std::nullopt;
}

std::string CardSkinPreset::name_of(const Slot& slot) {
  // Worked out for every kind, even those without a suit, so the mask keeps the index within the
  // four names: 5 would give 1, "heart".
  const std::string suit(kSuits[slot.suit & 3]);
  switch (slot.kind) {
    case Slot::FACE:
      return suit + "_" + rank_text(slot.rank);
    case Slot::LARGE_GENERAL:
      return "large_" + suit + "_general";
    case Slot::LARGE_COURT:
      return "large_" + suit + "_" + std::string(kCourts[slot.rank % 3]);
    case Slot::BACK:
      return "back";
    case Slot::JOKER_BLACK:
      return "joker_black";
    case Slot::JOKER_RED:
      return "joker_red";
    case Slot::TEXT:
      return "text_" + rank_text(slot.rank);
    case Slot::LARGE_TEXT:
      return "large_text_" + rank_text(slot.rank);
  }
  return {};
}

Ref<TextureGroup> CardSkinPreset::get_texture_group(Suit suit, Rank rank, bool large) const {
  if (card::is_suited(suit)) {
    const int s = int(suit) - 1;
    // A large card uses the suit's general design from ace to ten and a court design above that,
    // the queen being 12 - 11 = 1. When the large picture is not set, the normal face below is
    // used instead.
    if (large && card::has_face(rank)) {
      const Ref<TextureGroup>& big =
          rank <= Rank::TEN ? large_general[s] : large_court[s][int(rank) - int(Rank::JACK)];
      if (big) return big;
    }
    if (card::has_face(rank)) return faces[s][int(rank) - 1];
    // A suit together with the back or a joker rank is no card, so it has no picture.
    return nullptr;
  }
  if (suit != Suit::NONE) return nullptr;
  switch (rank) {
    case Rank::BACK:
      return back;
    case Rank::JOKER_BLACK:
      return joker_black;
    case Rank::JOKER_RED:
      return joker_red;
    default:
      return nullptr;
  }
}

Ref<TextureLayer> CardSkinPreset::get_text_layer(Rank rank, bool large) const {
  if (!card::has_face(rank)) return nullptr;
  const int r = int(rank) - 1;
  // The same fallback as for the pictures: a skin without large texts still shows its normal ones.
  if (large && large_texts[r]) return large_texts[r];
  return texts[r];
}

bool CardSkinPreset::to_data(engine::Dictionary& data) const {
  auto put_group = [&](const Slot& slot, const Ref<TextureGroup>& g) {
    // A slot that is not set writes no field, so reading the data back leaves it null again.
    if (!g) return;
    engine::Dictionary d;
    d["type"] = TextureGroup::TYPE;
    g->to_data(d);
    data[name_of(slot)] = d;
  };
  auto put_layer = [&](const Slot& slot, const Ref<TextureLayer>& l) {
    if (!l) return;
    engine::Dictionary d;
    d["type"] = TextureLayer::TYPE;
    l->to_data(d);
    data[name_of(slot)] = d;
  };
  for (int s = 0; s < 4; ++s) {
    for (int r = 0; r < 13; ++r) put_group({Slot::FACE, s, r}, faces[s][r]);
    put_group({Slot::LARGE_GENERAL, s, 0}, large_general[s]);
    for (int c = 0; c < 3; ++c) put_group({Slot::LARGE_COURT, s, c}, large_court[s][c]);
  }
  put_group({Slot::BACK}, back);
  put_group({Slot::JOKER_BLACK}, joker_black);
  put_group({Slot::JOKER_RED}, joker_red);
  for (int r = 0; r < 13; ++r) {
    put_layer({Slot::TEXT, 0, r}, texts[r]);
    put_layer({Slot::LARGE_TEXT, 0, r}, large_texts[r]);
  }
  return true;
}

Ref<CardSkinPreset> CardSkinPreset::from_data(const engine::Dictionary& data,
                                              const std::string& path) {
  auto preset = engine::make_ref<CardSkinPreset>();
  for (const auto& [key_value, value] : data) {
    if (!key_value.is_string()) continue;
    const std::string& key = key_value.as_string_ref();
    // Names the resource type and not a slot; without this skip each preset file would log it as
    // unknown.
    if (key == "type") continue;
    const std::optional<Slot> slot = slot_of(key);
    if (!slot) {
      engine::log_warning("Card skin preset %s: unknown field %s ignored", path, key);
      continue;
    }
    // Texts hold one layer where the other slots hold a group, so they branch off before
    // read_group, which would read the value as the wrong type.
    if (slot->kind == Slot::TEXT || slot->kind == Slot::LARGE_TEXT) {
      auto& list = slot->kind == Slot::TEXT ? preset->texts : preset->large_texts;
      list[slot->rank] = read_layer(value, path, key);
      continue;
    }
    Ref<TextureGroup> group = read_group(value, path, key);
    // A group that could not be read is stored as null, so a bad field blanks its own slot and the
    // rest of the skin still loads.
    switch (slot->kind) {
      case Slot::FACE:
        preset->faces[slot->suit][slot->rank] = group;
        break;
      case Slot::LARGE_GENERAL:
        preset->large_general[slot->suit] = group;
        break;
      case Slot::LARGE_COURT:
        preset->large_court[slot->suit][slot->rank] = group;
        break;
      case Slot::BACK:
        preset->back = group;
        break;
      case Slot::JOKER_BLACK:
        preset->joker_black = group;
        break;
      case Slot::JOKER_RED:
        preset->joker_red = group;
        break;
      default:
        break;
    }
  }
  return preset;
}

void CardSkinPreset::register_type() {
  // The group type may have been registered already, so it is added only when absent.
  if (!engine::ResourceLoader::has_type(TextureGroup::TYPE)) TextureGroup::register_type();
  engine::ResourceLoader::register_type(TYPE,
                                        [](const engine::Dictionary& d, const std::string& path) {
                                          return Ref<engine::Resource>(from_data(d, path));
                                        });
  SkinLoader::register_resource_kind(TYPE);
}

}  // namespace app

/*
 * Writes the rule choices of a Ludo game as JSON text and reads them back, and answers membership
 * questions on the two lists. Reading is all or nothing: each list and switch is checked while a
 * new object is filled, and the first failure returns a null reference, so no half-read object
 * leaves the reader. Writing checks nothing, so a list emptied in memory is still written but
 * refused when read again.
 */
#include "game/g_ludo/ludo_settings.h"

#include <algorithm>

#include "engine/core/json.h"
#include "engine/core/variant.h"

namespace app {
namespace {

// Exactly one seat bit: 0 and combinations such as 3 (seats 1 and 2) are refused.
bool is_seat(int64_t v) {
  return v == 1 || v == 2 || v == 4 || v == 8;
}

// A list of distinct integers each accepted by `valid`; false on anything else.
template <typename Valid>
bool read_list(const engine::Variant& value, Valid valid, std::vector<int>& out) {
  if (value.type() != engine::Variant::Type::kArray) return false;
  // The target arrives holding the class defaults; with seat 1 still in it, a stored seat 1 would
  // count as a repeat.
  out.clear();
  const engine::Array items = value.as_array();
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::Variant& item = items[i];
    if (item.type() != engine::Variant::Type::kInt) return false;
    const int64_t v = item.as_int();
    // The range test runs first on the 64-bit value, so the narrowing to int only sees small
    // numbers. [5, 6, 5] fails at its third item.
    if (!valid(v) || std::find(out.begin(), out.end(), int(v)) != out.end()) return false;
    out.push_back(int(v));
  }
  return !out.empty();
}

}  // namespace

bool LudoSettings::is_human(int player) const {
  return std::find(human_players.begin(), human_players.end(), player) != human_players.end();
}

bool LudoSettings::is_starting_value(int value) const {
  return std::find(starting_dice_values.begin(), starting_dice_values.end(), value) !=
         starting_dice_values.end();
}

std::string LudoSettings::to_json() const {
  engine::Array humans, values;
  for (int p : human_players) humans.push_back(int64_t(p));
  for (int v : starting_dice_values) values.push_back(int64_t(v));
  engine::Dictionary d;
  d["human_players"] = humans;
  d["starting_dice_values"] = values;
  d["can_jump"] = can_jump;
  d["may_crash"] = may_crash;
  d["has_safe_zones"] = has_safe_zones;
  return engine::to_json_text(d) + "\n";
}

engine::Ref<LudoSettings> LudoSettings::from_json(std::string_view text, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return engine::Ref<LudoSettings>();
  };
  std::string parse_error;
  std::optional<engine::Variant> parsed = engine::parse_json(text, &parse_error);
  if (!parsed || parsed->type() != engine::Variant::Type::kDictionary)
    return fail("settings are not a JSON object");
  const engine::Dictionary d = parsed->as_dictionary();
  auto s = engine::make_ref<LudoSettings>();
  if (!read_list(d.get("human_players"), is_seat, s->human_players))
    return fail("human_players is not a list of distinct seats");
  if (!read_list(
          d.get("starting_dice_values"), [](int64_t v) { return v >= 1 && v <= 6; },
          s->starting_dice_values))
    return fail("starting_dice_values is not a list of distinct values 1 to 6");
  // Paired by index: a flag and its key must hold the same place in both arrays, and the loop
  // bound must match their length.
  bool* flags[] = {&s->can_jump, &s->may_crash, &s->has_safe_zones};
  const char* names[] = {"can_jump", "may_crash", "has_safe_zones"};
  for (int i = 0; i < 3; ++i) {
    const engine::Variant v = d.get(names[i]);
    if (v.type() != engine::Variant::Type::kBool) return fail("a rule switch is not a flag");
    *flags[i] = v.as_bool();
  }
  return s;
}

}  // namespace app

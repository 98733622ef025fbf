/*
 * Turns a mode into its record key and reads or writes the best score under it; a mode other than
 * endless, null included, counts as normal.
 */
#include "game/g_fall_down/fd_rules.h"

namespace app::fd {

namespace {
const char* key_of(const engine::Ref<Mode>& mode) {
  return mode == Mode::ENDLESS ? "endless" : "normal";
}
}  // namespace

engine::Ref<Mode> mode_of(const engine::Dictionary& data) {
  return data.get("mode").as_object<Mode>() == Mode::ENDLESS ? Mode::ENDLESS : Mode::NORMAL;
}

engine::Dictionary default_record() {
  return engine::Dictionary{{"normal", 0.0}, {"endless", 0.0}};
}

double best_of(const engine::Dictionary& record, const engine::Ref<Mode>& mode) {
  const engine::Variant v = record.get(key_of(mode));
  return v.is_number() ? v.as_float(0) : 0;
}

// Overwrites without comparing, so the caller must check that the score is better.
void set_best(engine::Dictionary& record, const engine::Ref<Mode>& mode, double score) {
  record[key_of(mode)] = score;
}

}  // namespace app::fd

#include "game/g_fall_down/fd_rules.h"

namespace app::fd {

namespace {
const char* key_of(Mode mode) {
  return mode == Mode::ENDLESS ? "endless" : "normal";
}
}  // namespace

Mode mode_of(const engine::Dictionary& data) {
  const engine::Variant v = data.get("mode");
  return v.is_number() && v.as_int(0) == int64_t(Mode::ENDLESS) ? Mode::ENDLESS : Mode::NORMAL;
}

engine::Dictionary default_record() {
  return engine::Dictionary{{"normal", 0.0}, {"endless", 0.0}};
}

double best_of(const engine::Dictionary& record, Mode mode) {
  const engine::Variant v = record.get(key_of(mode));
  return v.is_number() ? v.as_float(0) : 0;
}

void set_best(engine::Dictionary& record, Mode mode, double score) {
  record[key_of(mode)] = score;
}

}  // namespace app::fd

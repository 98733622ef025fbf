/*
 * Makes an empty record and reads or prints single entries; a null difficulty gives NONE.
 */
#include "game/best_time.h"

#include "engine/util/time_text.h"

namespace app::best_time {

engine::Dictionary default_record() {
  return engine::Dictionary{{Difficulty::EASY->name, NONE},
                            {Difficulty::MODERATE->name, NONE},
                            {Difficulty::HARD->name, NONE}};
}

double of(const engine::Dictionary& record, const engine::Ref<Difficulty>& difficulty) {
  if (!difficulty) return NONE;
  const engine::Variant v = record.get(difficulty->name);
  return v.is_number() ? v.as_float(NONE) : NONE;
}

std::string text(double best) {
  // NaN is also shown as "-", because is_none asks whether the value is not below NONE.
  return is_none(best) ? "-" : engine::format_time_mm_ss_sss(best);
}

}  // namespace app::best_time

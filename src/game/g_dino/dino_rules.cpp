/*
 * Keeps one best score under the key "normal", which both functions must share.
 */
#include "game/g_dino/dino_rules.h"

namespace app::dino {

engine::Dictionary default_record() {
  return engine::Dictionary{{"normal", 0.0}};
}

double best_of(const engine::Dictionary& record) {
  const engine::Variant v = record.get("normal");
  return v.is_number() ? v.as_float(0) : 0;
}

}  // namespace app::dino

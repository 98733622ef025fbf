/*
 * Defines the shared Mode and Difficulty instances and maps stored numbers back to them, so a
 * looked-up result can be compared by identity with the named constants.
 */
#include "game/mode.h"

namespace app {

const engine::Ref<Mode> Mode::NORMAL = engine::make_ref<Mode>(Mode::Key{}, "normal", 0);
const engine::Ref<Mode> Mode::ENDLESS = engine::make_ref<Mode>(Mode::Key{}, "endless", 1);
const engine::Ref<Mode> Mode::CHALLENGE = engine::make_ref<Mode>(Mode::Key{}, "challenge", 2);
const engine::Ref<Mode> Mode::PVP = engine::make_ref<Mode>(Mode::Key{}, "pvp", 3);
const engine::Ref<Mode> Mode::PVE = engine::make_ref<Mode>(Mode::Key{}, "pve", 4);

engine::Ref<Mode> Mode::from_value(long long value) {
  // NORMAL is not in the list because it is the fallback: 3 gives PVP, while 0 and 9 both give
  // NORMAL.
  for (const auto* m : {&ENDLESS, &CHALLENGE, &PVP, &PVE})
    if ((*m)->value == value) return *m;
  return NORMAL;
}

const engine::Ref<Difficulty> Difficulty::EASY =
    engine::make_ref<Difficulty>(Difficulty::Key{}, ":EASY", 0);
const engine::Ref<Difficulty> Difficulty::MODERATE =
    engine::make_ref<Difficulty>(Difficulty::Key{}, ":MODERATE", 1);
const engine::Ref<Difficulty> Difficulty::HARD =
    engine::make_ref<Difficulty>(Difficulty::Key{}, ":HARD", 2);

engine::Ref<Difficulty> Difficulty::from_value(long long value) {
  // These literals must stay equal to the values given to EASY and HARD above.
  if (value == 0) return EASY;
  if (value == 2) return HARD;
  return MODERATE;
}

}  // namespace app

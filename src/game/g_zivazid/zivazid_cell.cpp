#include "game/g_zivazid/zivazid_cell.h"

namespace app {

namespace {

struct CellKey {
  std::string_view name;
  char key;
};

// Indexed by the cell's value.
constexpr CellKey kCells[ZivazidCell::kCount + 1] = {
    {"UNDEFINED", 0}, {"L_BL", 'Z'}, {"L_BR", 'X'}, {"L_TL", 'A'}, {"L_TR", 'S'},
    {"L_T", 'Q'},     {"R_BL", 'N'}, {"R_BR", 'M'}, {"R_TL", 'J'}, {"R_TR", 'K'},
    {"R_T", 'I'},     {"M_B", 'W'},  {"M_T", 'U'},
};

}  // namespace

char ZivazidCell::get_key(Id id) {
  return is_cell(id) ? kCells[id].key : 0;
}

int32_t ZivazidCell::get_keycode(Id id) {
  const char key = get_key(id);
  return key ? int32_t(key - 'A' + 'a') : 0;
}

ZivazidCell::Id ZivazidCell::from_keycode(int32_t keycode) {
  if (keycode >= 'a' && keycode <= 'z') keycode -= 'a' - 'A';
  for (int v = L_BL; v <= M_T; ++v)
    if (kCells[v].key == keycode) return Id(v);
  return UNDEFINED;
}

std::string_view ZivazidCell::get_name(Id id) {
  return is_cell(id) ? kCells[id].name : kCells[0].name;
}

}  // namespace app

#pragma once
// The twelve cells of the rhythm game's cube and the keys that press them. The cells are named by
// place: a left half (L_), a right half (R_) and a middle (M_); each half has a two-by-two block
// (bottom-left, bottom-right, top-left, top-right) and a top cell. The values are stored in chart
// files, so they never change.
#include <cstdint>
#include <string_view>

namespace app {

class ZivazidCell {
 public:
  enum Id : int {
    UNDEFINED = 0,
    L_BL = 1,
    L_BR = 2,
    L_TL = 3,
    L_TR = 4,
    L_T = 5,
    R_BL = 6,
    R_BR = 7,
    R_TL = 8,
    R_TR = 9,
    R_T = 10,
    M_B = 11,
    M_T = 12,
  };
  static constexpr int kCount = 12;

  // A value of 1 to 12.
  static constexpr bool is_cell(int64_t value) { return value >= L_BL && value <= M_T; }
  // The upper-case letter of the key that presses the cell; 0 for UNDEFINED or a bad value.
  static char get_key(Id id);
  // The keyboard's key code of that letter (the lower-case letter, as SDL numbers keys); 0 for
  // none.
  static int32_t get_keycode(Id id);
  // The cell a key code presses (either case of the letter); UNDEFINED for any other key.
  static Id from_keycode(int32_t keycode);
  // "L_BL" ... "M_T", "UNDEFINED" for anything else.
  static std::string_view get_name(Id id);
};

}  // namespace app

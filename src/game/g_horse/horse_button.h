#pragma once
// One of Horse's four buttons. Its `hint` holds the place flags of the queue (CURR, NEXT,
// NEXT_NEXT): lit with `hint_sb` while it is the current target, `normal_sb` otherwise, and
// the next and next-next indicators shown exactly while their flags are set.
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/texture_rect.h"
#include "game/g_horse/horse_rules.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class HorseButton : public engine::Button, public PaletteReceiver {
 public:
  using Position = HorseRules::Position;

  explicit HorseButton(std::string name = "HorseButton");

  // --- scene data: flat styles ---
  engine::Ref<engine::StyleBoxFlat> normal_sb;
  engine::Ref<engine::StyleBoxFlat> hint_sb;

  // --- components ---
  engine::TextureRect* _next_indicator = nullptr;
  engine::TextureRect* _next_next_indicator = nullptr;

  int get_hint() const { return _hint; }
  void set_hint(int hint);
  bool is_lit() const { return (_hint & Position::CURR) != 0; }

  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  int _hint = Position::IDLE;
};

}  // namespace app

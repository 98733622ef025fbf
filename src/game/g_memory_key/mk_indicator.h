#pragma once
// One mark of the row under Memory Key's keys: a small rounded panel per key of the sequence,
// tinted by the game (the icon colour, or the colour of the key it stands for).
#include "engine/render/style_box.h"
#include "engine/ui/panel.h"

namespace app {

class MKIndicator : public engine::Panel {
 public:
  static constexpr const char* PATH = "game/g_memory_key/mk_indicator";
  static constexpr float SIZE = 28;

  MKIndicator();

  engine::Color tint() const { return get_self_modulate(); }
  void set_tint(engine::Color c) { set_self_modulate(c); }
};

}  // namespace app

#pragma once
// The two switches of Tetris: "g_tetris"/button_mode (the six buttons instead of gestures) and
// "g_tetris"/drop_hint (the ghost). Each shows its setting, stores it when toggled and follows
// it when it changes elsewhere; the page and the game take a change at once.
#include "engine/ui/box_container.h"
#include "global/gui/setting_toggle.h"
#include "global/services/palettes/palette_receiver.h"

namespace app {

class TetrisSettings : public engine::VBoxContainer, public PaletteReceiver {
 public:
  explicit TetrisSettings(std::string name = "TetrisSettings");

  SettingToggle* _button_mode_toggle = nullptr;
  SettingToggle* _drop_hint_toggle = nullptr;

  void apply_palette(const engine::Ref<Palette>& palette) override;
};

// A preview of a piece type: its four tiles, drawn small and tinted.
class TetrisPieceDisplay : public engine::Control {
 public:
  explicit TetrisPieceDisplay(int type, std::string name = "TetrisPieceDisplay");

  int type = 0;
  engine::Color color;

  void _draw(engine::Canvas& canvas) override;
};

}  // namespace app

#pragma once
// The Switch page: the counter of every switch-on at the top, the lamp with its freebie spot
// beside it, and the switch below. It asks for a banner, which may stay while the toy plays.
#include "client/pages/home/g_switch/g_switch_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_switch/g_switch.h"

namespace app {

class GSwitchPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_switch/g_switch_page";
  static constexpr const char* GAME_NAME = "g_switch";

  GSwitchPage();
  ~GSwitchPage() override;

  // --- components ---
  GSwitch* _game = nullptr;
  Switch* _switch = nullptr;
  SwitchLamp* _lamp = nullptr;
  engine::Button* _switch_button = nullptr;
  FreebieIcon* _ticket_icon = nullptr;
  FreebieIcon* _coin_icon = nullptr;
  FreebieIcon* _card_icon = nullptr;
  GSwitchGameOverlay* _switch_game_overlay = nullptr;
  engine::Label* _count_caption = nullptr;
  engine::Label* _count_label = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

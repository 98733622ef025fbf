#pragma once
// The Coreball page: the pins stuck and the target above the core, the core in the upper half,
// the queue below it and the fire button over the lower half of the screen.
#include "client/pages/home/g_coreball/g_coreball_config_overlay.h"
#include "client/pages/home/g_coreball/g_coreball_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_coreball/g_coreball.h"

namespace app {

class GCoreballPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_coreball/g_coreball_page";
  static constexpr const char* GAME_NAME = "g_coreball";

  GCoreballPage();
  ~GCoreballPage() override;

  // --- components ---
  GCoreball* _game = nullptr;
  CoreballCore* _core = nullptr;
  engine::Node2D* _queue_container = nullptr;
  engine::Button* _fire_button = nullptr;
  GCoreballConfigOverlay* _coreball_config_overlay = nullptr;
  GCoreballEndGameOverlay* _coreball_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _pins_label = nullptr;
  engine::Label* _target_label = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;
};

}  // namespace app

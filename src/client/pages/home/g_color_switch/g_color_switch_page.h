#pragma once
// The Color Switch page: the column, the ball and the rising camera on the default canvas; the
// top bar, the scores and the jump button (the whole field below the bar) on a layer that stays
// put. The button and every press of Space (repeats too) jump, in any state.
#include <cstdint>
#include <vector>

#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_color_switch/cs_overlays.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/scene2d/camera_2d.h"
#include "engine/scene2d/canvas_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/g_color_switch/g_color_switch.h"

namespace app {

class GColorSwitchPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_color_switch/g_color_switch_page";
  static constexpr const char* GAME_NAME = "g_color_switch";

  GColorSwitchPage();
  ~GColorSwitchPage() override;

  // --- components ---
  GColorSwitch* _game = nullptr;
  engine::Node2D* _world = nullptr;
  CsLevelGenerator* _level_generator = nullptr;
  CsPlayer* _player = nullptr;
  engine::Camera2D* _camera = nullptr;
  engine::CanvasLayer* _hud = nullptr;
  engine::Button* _jump_button = nullptr;
  CsConfigOverlay* _cs_config_overlay = nullptr;
  ScoreEndGameOverlay* _cs_endgame_overlay = nullptr;

  void _ready() override;
  // Before the controls, so a focused button never takes the Space meant for the ball.
  void _input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _update_camera_offset();
  uint64_t _resize_connection = 0;
};

}  // namespace app

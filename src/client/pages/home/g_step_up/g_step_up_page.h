#pragma once
// The Step Up page: the reflex frame's score, best and time bar, a left and a right button along
// the bottom, and the Left and Right arrow keys, each asking the game for a step.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/reflex/reflex_game_page.h"
#include "client/pages/home/reflex/reflex_overlays.h"
#include "engine/ui/button.h"
#include "game/g_step_up/g_step_up.h"

namespace app {

class SuConfigOverlay : public ReflexConfigOverlay {
 public:
  explicit SuConfigOverlay(std::string name = "SuConfigOverlay")
      : ReflexConfigOverlay(std::move(name), ":G_STEP_UP_TITLE") {}
};

class GStepUpPage : public ReflexGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_step_up/g_step_up_page";
  static constexpr const char* GAME_NAME = "g_step_up";

  GStepUpPage();
  ~GStepUpPage() override;

  GStepUp* _game = nullptr;
  engine::Button* _left_button = nullptr;
  engine::Button* _right_button = nullptr;
  SuConfigOverlay* _su_config_overlay = nullptr;
  ScoreEndGameOverlay* _su_endgame_overlay = nullptr;

  void _ready() override;
  void _input(engine::InputEvent& event) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

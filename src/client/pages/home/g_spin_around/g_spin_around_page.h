#pragma once
// The Spin Around page: the reflex frame with its score and best on the ring's hub (drawn in the
// palette's background colour), the time bar, a tap area over the play field and the Space key,
// each calling the game's hit.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/reflex/reflex_game_page.h"
#include "client/pages/home/reflex/reflex_overlays.h"
#include "engine/ui/button.h"
#include "game/g_spin_around/g_spin_around.h"

namespace app {

class SaConfigOverlay : public ReflexConfigOverlay {
 public:
  explicit SaConfigOverlay(std::string name = "SaConfigOverlay")
      : ReflexConfigOverlay(std::move(name), ":G_SPIN_AROUND_TITLE") {}
};

class GSpinAroundPage : public ReflexGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_spin_around/g_spin_around_page";
  static constexpr const char* GAME_NAME = "g_spin_around";

  GSpinAroundPage();
  ~GSpinAroundPage() override;

  GSpinAround* _game = nullptr;
  engine::Button* _tap_button = nullptr;
  SaConfigOverlay* _sa_config_overlay = nullptr;
  ScoreEndGameOverlay* _sa_endgame_overlay = nullptr;

  void _ready() override;
  void _input(engine::InputEvent& event) override;
  // Takes the place of the frame's palette step: the labels sit on the hub.
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

#pragma once
// The Horse page: the reflex frame's score and best, the game with its own time bar, and the
// keys Z, X, N and M for the four buttons.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/reflex/reflex_game_page.h"
#include "client/pages/home/reflex/reflex_overlays.h"
#include "game/g_horse/g_horse.h"

namespace app {

class HorseConfigOverlay : public ReflexConfigOverlay {
 public:
  explicit HorseConfigOverlay(std::string name = "HorseConfigOverlay")
      : ReflexConfigOverlay(std::move(name), ":G_HORSE_TITLE") {}
};

class GHorsePage : public ReflexGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_horse/g_horse_page";
  static constexpr const char* GAME_NAME = "g_horse";
  // The tune the presses play, one effect per note (synthesised at build time).
  static const std::vector<const char*>& tune();

  GHorsePage();
  ~GHorsePage() override;

  GHorse* _game = nullptr;
  HorseConfigOverlay* _horse_config_overlay = nullptr;
  ScoreEndGameOverlay* _horse_endgame_overlay = nullptr;

  void _input(engine::InputEvent& event) override;
};

}  // namespace app

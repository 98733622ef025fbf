#pragma once
// The Tic-tac-toe end panel: the base's reward and restart (no revive), the round's title (a
// draw first: ":TIED"), and the marks of the winner, or both for a draw. Its palette step
// replaces the base's: the marks take their seats' colours.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/texture_rect.h"

namespace app {

class T3EndGameOverlay : public EndGameOverlay {
 public:
  explicit T3EndGameOverlay(std::string name = "T3EndGameOverlay");

  engine::TextureRect* _p1_rect = nullptr;
  engine::TextureRect* _p2_rect = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

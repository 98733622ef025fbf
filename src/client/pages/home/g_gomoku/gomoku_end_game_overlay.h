#pragma once
// The Gomoku end panel: the base's reward and restart (no revive: a finished board cannot go
// on), the round's title, and a disc in the winner's colour (white for a draw).
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/texture_rect.h"

namespace app {

class GomokuEndGameOverlay : public EndGameOverlay {
 public:
  explicit GomokuEndGameOverlay(std::string name = "GomokuEndGameOverlay");

  engine::TextureRect* _winner_rect = nullptr;

  void render(const engine::Dictionary& data) override;
};

}  // namespace app

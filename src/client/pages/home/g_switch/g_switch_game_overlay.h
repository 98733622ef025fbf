#pragma once
// The end panel the game-page frame asks for: "score" and "highscore" as plain numbers. Switch
// never ends, so it is never shown.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class GSwitchGameOverlay : public EndGameOverlay {
 public:
  explicit GSwitchGameOverlay(std::string name = "GSwitchGameOverlay");

  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  void render(const engine::Dictionary& data) override;
};

}  // namespace app

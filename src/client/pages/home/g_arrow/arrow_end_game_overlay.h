#pragma once
// The Arrow end panel: the base's reward and restart (a game ends only solved, so there is no
// revive), then ":VICTORY", the score and the best, which already counts this game.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class ArrowEndGameOverlay : public EndGameOverlay {
 public:
  explicit ArrowEndGameOverlay(std::string name = "ArrowEndGameOverlay");

  engine::Label* _score_caption = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

#pragma once
// The Minesweeper end panel: the base's reward and restart, then the game's time and, in
// normal mode, the best time as it stood before this game. A loss can be revived again and
// again (each time for a ticket), so the revive button follows the result, not the base's
// once-only rule.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class MsEndGameOverlay : public EndGameOverlay {
 public:
  explicit MsEndGameOverlay(std::string name = "MsEndGameOverlay");

  engine::Label* _time_label = nullptr;
  engine::HBoxContainer* _best_container = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

// mm:ss.sss, or "-" for the no-best value.
std::string ms_best_text(double best);

}  // namespace app

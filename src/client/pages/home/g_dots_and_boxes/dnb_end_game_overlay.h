#pragma once
// The Dots and Boxes end panel: the base's reward and restart (no revive: a finished board
// cannot go on), the round's title, a disc in the winner's colour and each seat's boxes. Its
// palette step replaces the base's: only the seats' panels and numbers follow the palette.
#include <string>

#include "client/components/end_game_overlay.h"
#include "client/pages/home/g_dots_and_boxes/dnb_score_panel.h"
#include "engine/ui/texture_rect.h"

namespace app {

class DnbEndGameOverlay : public EndGameOverlay {
 public:
  explicit DnbEndGameOverlay(std::string name = "DnbEndGameOverlay");

  engine::TextureRect* _winner_rect = nullptr;
  DnbScorePanel* _p1_panel = nullptr;
  DnbScorePanel* _p2_panel = nullptr;
  engine::Label* _p1_score_label = nullptr;
  engine::Label* _p2_score_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

#pragma once
// The 2048 end panel: the base's reward and restart (2048 has no revive), then the game's score
// and the best as it stood before this game, so a new best shows on the page once the next game
// starts.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class G2048EndGameOverlay : public EndGameOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/g_2048/g_2048_end_game_overlay";

  explicit G2048EndGameOverlay(std::string name = "G2048EndGameOverlay");

  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  // The base's render, then data["score"] and data["highscore"] as whole numbers.
  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

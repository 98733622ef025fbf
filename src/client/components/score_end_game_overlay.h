#pragma once
// An end panel of games that end on a score and keep a best (2048, the solitaires): the base's
// reward and restart (no revive), then data["score"] and data["highscore"], the best as it
// stood before this game, both as whole numbers (records may read back as reals).
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class ScoreEndGameOverlay : public EndGameOverlay {
 public:
  explicit ScoreEndGameOverlay(std::string name = "ScoreEndGameOverlay");

  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

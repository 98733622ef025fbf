#pragma once
// An end panel of games that end on a score and keep a best: the base's reward and restart,
// then data["score"] and data["highscore"], the best as it stood before this game, both as
// whole numbers (records may read back as reals). Games that can go on lay out the revive,
// which the base then offers once per game.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class ScoreEndGameOverlay : public EndGameOverlay {
 public:
  enum class Revive { kNone, kOncePerGame };

  explicit ScoreEndGameOverlay(std::string name = "ScoreEndGameOverlay",
                               Revive revive = Revive::kNone);

  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

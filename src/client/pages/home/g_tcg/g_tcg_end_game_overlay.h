#pragma once
// The card-pull page's end panel. Every game page carries one; the card-pull game never stops,
// so it is never shown.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class GTcgEndGameOverlay : public EndGameOverlay {
 public:
  static constexpr const char* PATH = "client/pages/home/g_tcg/g_tcg_end_game_overlay";

  explicit GTcgEndGameOverlay(std::string name = "GTcgEndGameOverlay");

  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  // The base's render, then data["score"] and data["highscore"] as whole numbers.
  void render(const engine::Dictionary& data) override;
};

}  // namespace app

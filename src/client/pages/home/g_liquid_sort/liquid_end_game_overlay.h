#pragma once
// The Liquid Sort end panel: a game ends only sorted, so always ":VICTORY", with the moves of
// this game and the fewest moves of its difficulty (this game included). No revive is laid out.
#include <cstdint>
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/label.h"

namespace app {

class LiquidEndGameOverlay : public EndGameOverlay {
 public:
  // From this best on the panel shows "-".
  static constexpr int64_t NO_BEST_FROM = 9999;

  explicit LiquidEndGameOverlay(std::string name = "LiquidEndGameOverlay");

  engine::Label* _moves_caption = nullptr;
  engine::Label* _moves_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  // The base's render, then data["moves"] and data["best"].
  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

#pragma once
// The Coreball end panel: the pins stuck against the target and the earlier best of the
// difficulty as a whole number; no revive.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class GCoreballEndGameOverlay : public EndGameOverlay {
 public:
  explicit GCoreballEndGameOverlay(std::string name = "GCoreballEndGameOverlay");

  engine::HBoxContainer* _pins_row = nullptr;
  engine::Label* _pins_label = nullptr;
  engine::Label* _target_label = nullptr;
  engine::Label* _highscore_label = nullptr;

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
};

}  // namespace app

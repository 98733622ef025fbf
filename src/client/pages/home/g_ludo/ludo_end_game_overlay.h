#pragma once
// The Ludo end panel: the reward and restart of the base (no revive), and a column with one
// piece picture per seat: the finished seats first in finishing order, the others dimmed below
// them in seat order. "won" plays once when a person's seat finished.
#include <array>
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/control.h"

namespace app {

// A seat's piece picture, tagged with its seat's bit.
class LudoSeatPicture : public engine::Control {
 public:
  LudoSeatPicture(std::string name, int player);
  int player;
  engine::Color color, icon;
  void _draw(engine::Canvas& canvas) override;
};

class LudoEndGameOverlay : public EndGameOverlay {
 public:
  static constexpr float PICTURE_SIZE = 64;

  explicit LudoEndGameOverlay(std::string name = "LudoEndGameOverlay");

  engine::VBoxContainer* _list = nullptr;
  std::array<LudoSeatPicture*, 4> _pictures{};

  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;
  // The pictures from top to bottom.
  std::vector<LudoSeatPicture*> listed() const;
  static engine::Color dimmed() { return engine::Color(0.25f, 0.25f, 0.25f, 1); }
};

}  // namespace app

#pragma once
// An end panel of the games timed against a best time (Minesweeper, Sudoku, Quick 100): the
// base's reward, then the game's time as mm:ss.sss and, in the normal mode, the best time as it
// stood before this game ("-" for none). A challenge's title says whether it was won, and its
// best stays hidden. Whether the revive button shows is each game's rule.
#include <string>

#include "client/components/end_game_overlay.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class TimeEndGameOverlay : public EndGameOverlay {
 public:
  TimeEndGameOverlay(std::string name, const char* best_caption,
                     std::string normal_title = ":GAME_OVER");

  engine::Label* _time_label = nullptr;
  engine::HBoxContainer* _best_container = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;

  // data: "mode" (a Mode), "time", "best" (normal mode), "success" (challenge).
  void render(const engine::Dictionary& data) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // Whether this result may be revived (after the base's once-only rule has run).
  virtual bool _can_revive(const engine::Dictionary& data) const { return false; }

 private:
  std::string _normal_title;
};

}  // namespace app

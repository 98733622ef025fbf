#pragma once
// The page of a game with a normal mode timed upward against a best time and a challenge mode
// timed downward against a limit (Minesweeper, Quick 100; Sudoku only the normal mode): the
// clock, the best time (normal mode) and a time bar (challenge mode) in the info bar.
#include <string>

#include "client/components/time_bar.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"

namespace app {

class TimedGamePage : public GamePage {
 public:
  using GamePage::GamePage;

  engine::Label* _time_label = nullptr;
  engine::HBoxContainer* _best_container = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;
  TimeBar* _time_bar = nullptr;

  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // Adds the clock, the best container (its caption `best_caption`) and the hidden time bar.
  void _add_clock(engine::HBoxContainer* bar, const char* best_caption);
  // Normal mode: `time` upward. Challenge: what is left of `limit`, also on the bar.
  void _show_clock(bool challenge, double time, double limit);
  // The best container in the normal mode, the time bar in the challenge mode.
  void _show_mode(bool challenge);
  // "-" for none, else mm:ss.sss.
  void _show_best(double best);
};

}  // namespace app

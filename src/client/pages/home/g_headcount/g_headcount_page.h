#pragma once
// The Headcount page: the score and the best above the street, and the answer panel (the entry
// and a keypad of ten digits, backspace and confirm) shown when a wave has stopped moving.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_headcount/headcount_config_overlay.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "game/g_headcount/g_headcount.h"
#include "game/g_headcount/headcount_rules.h"
#include "game/g_headcount/headcount_stage.h"

namespace app {

class GHeadcountPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_headcount/g_headcount_page";
  static constexpr const char* GAME_NAME = "g_headcount";

  GHeadcountPage();
  ~GHeadcountPage() override;

  // --- components ---
  GHeadcount* _game = nullptr;
  HeadcountStage* _stage = nullptr;
  HeadcountConfigOverlay* _headcount_config_overlay = nullptr;
  ScoreEndGameOverlay* _headcount_endgame_overlay = nullptr;
  engine::PanelContainer* _answer_panel = nullptr;
  engine::Label* _entry_label = nullptr;
  engine::Button* _digit_buttons[10] = {};
  engine::Button* _backspace_button = nullptr;
  engine::Button* _confirm_button = nullptr;

  const headcount::Entry& entry() const { return _entry; }
  void press_digit(int digit);
  void press_backspace();
  void press_confirm();

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  void _show_entry();

  std::vector<engine::Button*> _keys;
  engine::Ref<engine::StyleBoxFlat> _panel_style;
  engine::Ref<engine::StyleBoxFlat> _key_style;
  engine::Ref<engine::StyleBoxFlat> _key_pressed_style;
  headcount::Entry _entry;
};

}  // namespace app

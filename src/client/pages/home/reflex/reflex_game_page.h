#pragma once
// The page frame of the timed reflex games: the score and best labels across the top, the time
// bar under them (unless the game node has its own, as Horse's does), and the game's node under
// those. A game page builds its game and calls _attach; the page's bar follows the game every
// frame while it is started.
#include <string>
#include <vector>

#include "client/components/time_bar.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/label.h"
#include "game/reflex/reflex_game.h"

namespace app {

class ReflexGamePage : public GamePage {
 public:
  static constexpr float INFO_TOP = 110;
  static constexpr float INFO_HEIGHT = 56;
  static constexpr float BAR_TOP = 196;
  static constexpr float BAR_HEIGHT = 20;
  static constexpr float BAR_WIDTH = 600;

  ReflexGamePage(std::string name, std::string scene_path, const std::string& game_name,
                 bool with_time_bar = true);
  ~ReflexGamePage() override;

  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_label = nullptr;
  TimeBar* _time_bar = nullptr;

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // The game made by the page; it goes first, under the page's labels and overlays.
  void _attach(ReflexGame* game_node);
  void _on_game_state_changed(Game::State from, Game::State to) override;
  // Key presses reach the game only while it can run (it pauses with the tree). Pages read their
  // keys before the controls do: a tapped button keeps the focus and would take Space or an
  // arrow for itself.
  bool _takes_play_input() const;

  std::vector<engine::Label*> _captions;

 private:
  void _update_bar();

  ReflexGame* _reflex = nullptr;
};

}  // namespace app

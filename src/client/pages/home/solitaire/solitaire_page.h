#pragma once
// The page of the three solitaires: time, score and best labels over the table, undo and hint
// buttons under it, and an autosave. A game's page builds its game node, board, serializer and
// overlays and hands them to _build_frame from its constructor.
//
// The saved game found when the page is made is offered by the configuration panel's Load. While
// the game runs, the position is saved every `snapshot_interval` seconds of play (the counter
// keeps its remainder from one game to the next) and one frame after each score change; it is
// deleted when the game stops or restarts.
#include <cstdint>
#include <memory>
#include <vector>

#include "client/pages/home/solitaire/solitaire_config_overlay.h"
#include "client/pages/home/solitaire/solitaire_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/card/solitaire_dragger.h"
#include "game/card/solitaire_game.h"
#include "global/services/save_game_serializer.h"

namespace app {

class SolitairePage : public GamePage {
 public:
  static constexpr float TABLE_TOP = 290;

  SolitairePage(std::string name, std::string scene_path);
  ~SolitairePage() override;

  // --- exported ---
  double snapshot_interval = 5.0;

  // --- components ---
  SolitaireGame* _game = nullptr;
  SolitaireBoard* _board = nullptr;
  SolitaireDragger* _dragger = nullptr;
  SolitaireConfigOverlay* _solitaire_config = nullptr;
  SolitaireEndGameOverlay* _solitaire_end = nullptr;
  engine::Control* _table = nullptr;
  engine::Label* _time_label = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _highscore_label = nullptr;
  engine::Button* _undo_button = nullptr;
  engine::Button* _hint_button = nullptr;

  double get_autosave_counter() const { return _autosave; }
  void save_game();
  void delete_saved_game();
  // The saved game, or null when there is none or it cannot be read (logged, kept aside).
  engine::Ref<engine::RefCounted> load_saved_game();

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  // Puts the game (owning the board on the table), the dragger and the overlays in place.
  void _build_frame(std::unique_ptr<SolitaireGame> game, std::unique_ptr<SolitaireBoard> board,
                    std::unique_ptr<SaveGameSerializer> serializer,
                    std::unique_ptr<SolitaireConfigOverlay> config,
                    std::unique_ptr<SolitaireEndGameOverlay> end);

  void _on_game_state_changed(Game::State from, Game::State to) override;
  engine::Task<> _on_starting(engine::Dictionary data) override;
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;

 private:
  void _on_score_updated(int64_t score);
  // One frame later: undo enabled by the history, and the position saved, while STARTED.
  void _queue_refresh();
  void _refresh_after_change();
  void _show_time();

  std::vector<engine::Label*> _captions;
  std::unique_ptr<SaveGameSerializer> _serializer;
  double _autosave = 0;
  int64_t _shown_seconds = -1;
  bool _refresh_queued = false;
};

}  // namespace app

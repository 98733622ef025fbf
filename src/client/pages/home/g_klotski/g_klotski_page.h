#pragma once
// The Klotski page: the score (mm:ss.sss in normal mode, slides in challenge mode) and the best
// above the board, and in a picture game a preview of the whole picture that zooms while it is
// held. The page saves the game on a score change or on entering the started state once a
// second of started play has passed since the last save.
#include "client/pages/home/g_klotski/klotski_config_overlay.h"
#include "client/pages/home/g_klotski/klotski_end_game_overlay.h"
#include "client/pages/templates/game_page.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/texture_rect.h"
#include "engine/util/tween.h"
#include "game/g_klotski/g_klotski.h"
#include "game/g_klotski/klotski_board.h"

namespace app {

class GKlotskiPage : public GamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_klotski/g_klotski_page";
  static constexpr const char* GAME_NAME = "g_klotski";

  GKlotskiPage();
  ~GKlotskiPage() override;

  float preview_zoom = 2.5f;
  double preview_zoom_time = 0.2;

  GKlotski* _game = nullptr;
  KlotskiBoard* _board = nullptr;
  KlotskiConfigOverlay* _klotski_config_overlay = nullptr;
  KlotskiEndGameOverlay* _klotski_endgame_overlay = nullptr;
  engine::HBoxContainer* _info_bar = nullptr;
  engine::Label* _score_label = nullptr;
  engine::Label* _best_caption = nullptr;
  engine::Label* _best_label = nullptr;
  engine::Button* _preview_button = nullptr;
  engine::TextureRect* _preview = nullptr;

  // Started play since the last save, in seconds.
  double get_unsaved_time() const { return _unsaved_time; }

  void _ready() override;
  void _process(double delta) override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_stopping(engine::Dictionary data) override;
  engine::Task<> _on_restarting(engine::Dictionary data) override;
  void _on_game_state_changed(Game::State from, Game::State to) override;

 private:
  void _show_score(double score);
  // The whole picture of a picture game; hidden for numbers.
  void _show_preview();
  void _save_snapshot();
  void _zoom(float to);

  double _unsaved_time = 0;
  engine::Ref<engine::Tween> _zoom_tween;
};

}  // namespace app

#pragma once
// The Memory Key page: the score and the best above the keys, laid out in rows for the
// difficulty and centred, with the row of the sequence's marks below them.
#include "client/components/score_end_game_overlay.h"
#include "client/pages/home/g_memory_key/mk_config_overlay.h"
#include "client/pages/templates/score_game_page.h"
#include "engine/ui/flow_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/g_memory_key/g_memory_key.h"

namespace app {

class GMemoryKeyPage : public ScoreGamePage {
 public:
  static constexpr const char* PATH = "client/pages/home/g_memory_key/g_memory_key_page";
  static constexpr const char* GAME_NAME = "g_memory_key";
  static constexpr float KEY_WIDTH = 150;
  static constexpr float KEY_HEIGHT = 230;
  static constexpr int SPACING = 16;

  GMemoryKeyPage();
  ~GMemoryKeyPage() override;

  // --- components ---
  GMemoryKey* _game = nullptr;
  engine::GridContainer* _keys = nullptr;
  engine::HFlowContainer* _indicators = nullptr;
  MKConfigOverlay* _mk_config_overlay = nullptr;
  ScoreEndGameOverlay* _mk_endgame_overlay = nullptr;

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 protected:
  engine::Task<> _on_starting(engine::Dictionary data) override;

 private:
};

}  // namespace app

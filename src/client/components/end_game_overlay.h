#pragma once
// The panel a game page slides in when a game ends. Rendering the stop data pays the reward
// (whole coins into the wallet when it takes them, with a burst of one spark per coin; whole
// card pulls), and the panel offers once to pay the same reward again for a rewarded video,
// then revive (for games that lay the button out) and restart. Each game derives its own panel
// that adds its result texts after calling the base's render.
#include <string>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/render/style_box.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "game/game.h"
#include "game/game_values.h"
#include "global/gui/transition_overlay.h"
#include "global/services/palettes/palette_receiver.h"
#include "resources/particles/boom_particles.h"

namespace app {

class EndGameOverlay : public TransitionOverlay, public PaletteReceiver {
 public:
  explicit EndGameOverlay(std::string name = "EndGameOverlay", int layer = Layers::END_GAME);

  // --- exported ---
  float modulate_factor = 0.75f;

  // --- components ---
  engine::ColorRect* _dim_rect = nullptr;
  engine::PanelContainer* _panel = nullptr;
  engine::Label* _title_label = nullptr;
  engine::VBoxContainer* _content = nullptr;  // a game's result texts
  engine::Button* _revive_button = nullptr;   // hidden in the layout of games without revive
  engine::Button* _restart_button = nullptr;
  engine::Button* _double_reward_button = nullptr;
  BoomParticles* _coin_particles = nullptr;

  // --- references (set by the page) ---
  engine::Ref<GameInfo> game_info;
  engine::Weak<Game> game;

  engine::Signal<> revive_requested;
  engine::Signal<> restart_requested;

  std::string get_title() const;
  void set_title(const std::string& title);

  // Shows the revive button unless the game revived since its last restart, then pays
  // data["reward"] ({"coin", "tcg"}, floored).
  virtual void render(const engine::Dictionary& data);
  // Once per reward: a rewarded video, and when it is verified the whole reward again.
  engine::Task<> double_reward_async();

  bool is_reward_doubled() const { return _doubled; }
  const engine::Dictionary& get_reward() const { return _reward; }

  void _ready() override;
  void apply_palette(const engine::Ref<Palette>& palette) override;

 private:
  void _pay_reward();

  engine::Ref<engine::StyleBoxFlat> _panel_style;
  engine::Dictionary _reward;
  bool _doubled = false;
  bool _doubling = false;
  bool _has_revive_button = false;
};

}  // namespace app

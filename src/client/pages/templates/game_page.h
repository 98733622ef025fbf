#pragma once
// The page of every game: it hosts one Game node and its overlays, wires the game's hooks and
// the overlays' signals, runs the pause toggle with its ads, dims the music while it is open,
// turns the screen for landscape games, shares a screenshot, revives for a ticket and logs the
// page's enter and exit events.
//
// A game's page builds its Game into `game` and sets `game_info`, `_config_overlay` (may stay
// empty: such a page starts its game from the state handler) and `_endgame_overlay` in its
// constructor; the top bar, the pause panel and the information panel come from here. A page
// class that overrides a step (enter, ready, leave, the state handler, a hook) calls the base
// first.
//
// The page and its chrome run while the tree is paused; the Game node is pausable, and so is
// what a game page adds under it.
#include <cstdint>
#include <functional>
#include <string>

#include "client/components/config_overlay.h"
#include "client/components/end_game_overlay.h"
#include "client/components/game_info_overlay.h"
#include "client/pages/templates/page.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/game.h"
#include "global/gui/overlay.h"
#include "global/gui/toggle.h"

namespace app {

class GamePage : public Page {
 public:
  // What the share button sends as the current screen; the app sets it where it owns the
  // renderer. Unset, the share carries no picture.
  static inline std::function<engine::Image()> capture_screen;

  GamePage(std::string name, std::string scene_path);
  ~GamePage() override;

  // --- exported ---
  Game* game = nullptr;
  engine::Ref<GameInfo> game_info;
  double landscape_zoom = 1.25;
  bool allow_in_game_banner_ad = false;
  double dim_bgm_db = -10.0;
  double dim_bgm_time = 1.0;

  // --- components ---
  GameInfoOverlay* _info_overlay = nullptr;
  ConfirmOverlay* _pause_overlay = nullptr;
  engine::HBoxContainer* _top_bar = nullptr;
  engine::Button* _info_button = nullptr;
  engine::Button* _share_button = nullptr;
  Toggle* _pause_toggle = nullptr;
  engine::Button* _home_button = nullptr;
  ConfigOverlay* _config_overlay = nullptr;
  EndGameOverlay* _endgame_overlay = nullptr;

  // The catalogue's description of the game, or (a page built without the catalogue) one that
  // still names it, with the title and instructions keys ":<NAME>_TITLE" and
  // ":<NAME>_INSTRUCTIONS".
  static engine::Ref<GameInfo> find_game_info(const std::string& name);

  // The pause toggle's handler; games may call it too.
  void pause_game(bool paused);
  // One ticket (none while unlimited), with the tickets left in a toast shown for
  // `toast_duration` seconds; without one the out-of-ticket offer is added to the page and the
  // answer is false.
  bool spend_ticket(double toast_duration = 1.0);
  // The end-game panel's revive: one ticket (none while unlimited), or the out-of-ticket offer.
  void revive_by_ticket();
  // Adds an out-of-ticket overlay to the page.
  void offer_tickets();
  void share();

  bool is_set_up() const { return game && game_info; }
  // Unix seconds when the page entered the tree.
  double get_entered_time() const { return _entered_time; }

  void _enter_tree() override;
  void _ready() override;
  void _exit_tree() override;

 protected:
  // --- hooks given to the game ---
  virtual engine::Task<> _on_starting(engine::Dictionary data);
  virtual engine::Task<> _on_stopping(engine::Dictionary data);
  virtual engine::Task<> _on_reviving(engine::Dictionary data);
  virtual engine::Task<> _on_restarting(engine::Dictionary data);
  virtual void _on_game_state_changed(Game::State from, Game::State to);

  // The page's game node, made first among its children (drawn and processed before the page's
  // controls), set as `game` with the page's `game_info`.
  template <typename G>
  G* _add_game() {
    G* g = add_new_child<G>();
    g->game_info = game_info;
    game = g;
    move_child(g, 0);
    return g;
  }

  // A row of the game's counters across the page below the top bar (named "InfoBar"); it and
  // what _add_info_label and _add_info_spacer put in it take no taps.
  engine::HBoxContainer* _add_info_bar(float top, float height, float side);
  static engine::Label* _add_info_label(engine::Node* parent, const char* name, const char* text,
                                        int font_size);
  // Pushes what follows to the bar's far end.
  static void _add_info_spacer(engine::Node* parent);

  // Where the page's user events go (the user-event service).
  virtual void _log_user_event(const std::string& name, const engine::Dictionary& properties);

 private:
  void _on_banner_shown();
  bool _is_zoomed() const;
  void _log_not_set_up() const;

  double _entered_time = 0;
  bool _wired = false;
};

}  // namespace app

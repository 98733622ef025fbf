/*
 * Connects two corner buttons and the arrow keys to the game's `player_direction`, and the game's
 * score signals to the page's labels. The buttons add to and subtract from the direction, while
 * each key event sets it outright from the state of both keys. The constructor creates the game,
 * controls and overlays; `_ready` connects them once the page is set up.
 */
#include "client/pages/home/g_fall_down/g_fall_down_page.h"

#include "client/components/play_buttons.h"
#include "engine/input/input_event.h"
#include "game/g_fall_down/fd_rules.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

GFallDownPage::GFallDownPage() : ScoreGamePage("GFallDownPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GFallDown>();
  _game->set_process_mode(engine::ProcessMode::kPausable);
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  _controls = add_new_child<engine::Control>("Controls");
  _controls->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // The full-page holder ignores the mouse, so it does not take presses outside its two buttons.
  _controls->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _left_button = play_buttons::add_corner(_controls, "LeftButton", ":FD_LEFT", false);
  _right_button = play_buttons::add_corner(_controls, "RightButton", ":FD_RIGHT", true);

  _fd_config_overlay = add_new_child<FdConfigOverlay>();
  _config_overlay = _fd_config_overlay;
  _fd_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "FdEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _fd_endgame_overlay;
}

GFallDownPage::~GFallDownPage() {
  cancel_tasks();
}

void GFallDownPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](double s) { show_score(s); });
  _game->highscore_updated.connect(this, [this](double s) { show_highscore(s); });
  // Each held button adds its way; both held cancel out.
  _left_button->button_down.connect(this, [this] { _game->player_direction -= 1; });
  // Each release must undo exactly what its press added. Left held gives -1, right added to it 0,
  // and letting go of left then leaves 1, so the player moves right without a new press.
  _left_button->button_up.connect(this, [this] { _game->player_direction += 1; });
  _right_button->button_down.connect(this, [this] { _game->player_direction += 1; });
  _right_button->button_up.connect(this, [this] { _game->player_direction -= 1; });
}

void GFallDownPage::_unhandled_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  // Repeats of a held key change nothing about which keys are down, so they are skipped.
  if (!key || key->is_echo()) return;
  const bool left = key->is_key("Left");
  if (!left && !key->is_key("Right")) return;
  (left ? _left_key : _right_key) = key->pressed;
  // The changed key's flag is stored first, then the rule gets that key, whether it is down and
  // whether the opposite one is still held, so releasing one key can fall back to the other.
  _game->player_direction =
      fd::direction_after_key(left, key->pressed, left ? _right_key : _left_key);
  // Reached only for Left and Right, on press and release alike; other keys have already returned
  // and stay unhandled.
  event.set_handled();
}

void GFallDownPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  // The game and the buttons are recoloured only with a real palette; without one they keep their
  // colours.
  if (!palette) return;
  _game->apply_palette(palette);
  for (engine::Button* b : {_left_button, _right_button}) play_buttons::apply_palette(b, palette);
}

}  // namespace app

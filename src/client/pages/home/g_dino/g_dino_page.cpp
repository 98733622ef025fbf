/*
 * Connects the on-screen buttons and the keyboard to the game, and the game's score signals to the
 * page's labels. Button presses arrive through the input controller's signals, keys through
 * `_unhandled_input`, and both end in the same `jump`, `duck` and `run` calls, made only while the
 * game is in STARTED. Held duck is tracked per source, in the controller and in `_down_held`, so
 * that a landing can ask for either.
 */
#include "client/pages/home/g_dino/g_dino_page.h"

#include <cmath>
#include <string>

#include "engine/input/input_event.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using State = Game::State;

GDinoPage::GDinoPage() : ScoreGamePage("GDinoPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GDino>();
  _game->set_process_mode(engine::ProcessMode::kPausable);
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  _input_controller = add_new_child<DinoInputController>();

  _dino_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "DinoEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _dino_endgame_overlay;
}

GDinoPage::~GDinoPage() {
  cancel_tasks();
}

bool GDinoPage::_playing() const {
  // The null check comes first, so this can be asked before a game exists.
  return _game && _game->state() == State::STARTED;
}

void GDinoPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](double s) { show_score(s); });
  _game->highscore_updated.connect(this, [this](double s) { show_highscore(s); });
  _game->character_grounded.connect(this, [this] {
    // A duck still held on landing was pressed earlier and sends no new event, so it is picked up
    // from the held flags here.
    if (_input_controller->is_duck_pressed() || _down_held) _game->duck();
  });
  _input_controller->any_pressed.connect(this, [this] {
    // Only CONFIGURING starts a game, so presses during play or after the end do not start
    // another.
    if (_game->state() == State::CONFIGURING) _game->start_async().detach();
  });
  _input_controller->duck_started.connect(this, [this] {
    if (_playing()) _game->duck();
  });
  _input_controller->duck_ended.connect(this, [this] {
    if (_playing()) _game->run();
  });
  _input_controller->jump_pressed.connect(this, [this] {
    if (_playing()) _game->jump();
  });
}

void GDinoPage::_unhandled_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  // Repeats of a held key are dropped, so holding Up asks for one jump, not a series.
  if (!key || key->is_echo()) return;
  // Recorded before the check for play, so a Down pressed or released outside play still leaves
  // the flag right for the next landing.
  if (key->is_key("Down")) _down_held = key->pressed;
  if (!_playing()) return;
  if (key->is_key("Up") && key->pressed) {
    event.set_handled();
    _game->jump();
  } else if (key->is_key("Down")) {
    event.set_handled();
    if (key->pressed)
      _game->duck();
    else
      _game->run();
  }
}

void GDinoPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  _game->apply_palette(palette);
  _input_controller->apply_palette(palette);
}

}  // namespace app

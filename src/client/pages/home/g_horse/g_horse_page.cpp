/*
 * Sets up the Horse page: the game receives its note sounds in tune order, the two panels are
 * attached, and four keys are turned into moves by their index.
 */
#include "client/pages/home/g_horse/g_horse_page.h"

#include "engine/input/input_event.h"
#include "global/services/sfx/sfx_manager.h"

namespace app {

// The list is a function static, built on the first call, so the returned reference stays valid.
const std::vector<const char*>& GHorsePage::tune() {
  // Our own 24-note gallop in C major, two phrases answering each other.
  static const std::vector<const char*> notes = {
      "horse_e5", "horse_g5", "horse_a5", "horse_g5", "horse_e5", "horse_d5",
      "horse_c5", "horse_d5", "horse_e5", "horse_g5", "horse_e5", "horse_d5",
      "horse_e5", "horse_g5", "horse_a5", "horse_c6", "horse_a5", "horse_g5",
      "horse_e5", "horse_d5", "horse_c5", "horse_d5", "horse_e5", "horse_c5"};
  return notes;
}

GHorsePage::GHorsePage() : ReflexGamePage("GHorsePage", PATH, GAME_NAME, false) {
  _game = add_new_child<GHorse>();
  _attach(_game);
  if (SfxManager* sfx = SfxManager::instance())
    for (const char* note : tune())
      if (auto sound = sfx->get_sfx(note)) _game->_audio_sequence.push_back(sound);
  _horse_config_overlay = add_new_child<HorseConfigOverlay>();
  _config_overlay = _horse_config_overlay;
  _horse_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "HorseEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _horse_endgame_overlay;
}

GHorsePage::~GHorsePage() {
  cancel_tasks();
}

void GHorsePage::_input(engine::InputEvent& event) {
  if (!_takes_play_input() || !event.is_pressed()) return;
  const auto* key = event.as<engine::InputEventKey>();
  // Echo events from a held key are dropped, so one press counts once.
  if (!key || key->echo) return;
  static constexpr const char* kKeys[] = {"Z", "X", "N", "M"};
  // The position in kKeys is the button's index: N is found at i = 2 and calls advance(2). Other
  // keys are not marked as handled.
  for (int i = 0; i < 4; ++i) {
    if (!key->is_key(kKeys[i])) continue;
    event.set_handled();
    _game->advance(i);
    return;
  }
}

}  // namespace app

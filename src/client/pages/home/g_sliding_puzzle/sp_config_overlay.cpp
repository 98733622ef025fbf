/*
 * Offers a saved battle beside the plain start; set_snapshot keeps the button enabled exactly
 * while an unfinished snapshot is held.
 */
#include "client/pages/home/g_sliding_puzzle/sp_config_overlay.h"

namespace app {

SpConfigOverlay::SpConfigOverlay(std::string name) : SoloConfigOverlay(std::move(name)) {
  title = ":G_SLIDING_PUZZLE_TITLE";
  _load_button = _options->add_new_child<engine::Button>("LoadButton", ":G_SLIDING_PUZZLE_LOAD");
  _load_button->set_custom_minimum_size({0, 96});
  _load_button->set_disabled(true);
}

void SpConfigOverlay::set_snapshot(engine::Ref<SpSnapshot> snapshot) {
  _snapshot = snapshot && !snapshot->finished() ? std::move(snapshot) : nullptr;
  if (_load_button) _load_button->set_disabled(!_snapshot);
}

void SpConfigOverlay::_ready() {
  SoloConfigOverlay::_ready();
  _load_button->set_disabled(!_snapshot);
  _load_button->pressed.connect(this, [this] {
    if (!_snapshot) return;
    const engine::Dictionary data{{"snapshot", engine::Variant(_snapshot)}};
    // The data already holds its own reference, so the panel lets go before emitting and a second
    // press finds nothing.
    set_snapshot(nullptr);
    start_requested.emit(data);
  });
}

engine::Dictionary SpConfigOverlay::_build_start_data() {
  // A new battle also withdraws the saved one; the empty data carries no "snapshot".
  set_snapshot(nullptr);
  return {};
}

}  // namespace app

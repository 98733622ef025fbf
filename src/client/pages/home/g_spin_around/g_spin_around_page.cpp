/*
 * Builds the page around the ring and turns two inputs into the same call, the game's hit: a press
 * on the tap button and the Space key. The constructor makes the parts, _ready connects the
 * button, and _input handles the key while the frame takes play input.
 */
#include "client/pages/home/g_spin_around/g_spin_around_page.h"

#include "engine/input/input_event.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {
constexpr float kTapTop = 240;
constexpr float kHubLabelsWidth = 260;
}  // namespace

GSpinAroundPage::GSpinAroundPage() : ReflexGamePage("GSpinAroundPage", PATH, GAME_NAME) {
  _game = add_new_child<GSpinAround>();
  _attach(_game);
  // The tap area lies over the ring and under the labels; it is play input, so it pauses.
  _tap_button = _game->add_new_child<engine::Button>("TapButton");
  _tap_button->set_anchors_and_offsets_preset(engine::LayoutPreset::kFullRect);
  // The full-rect preset puts the top at 0, so this must follow it: the area then starts 240 below
  // the game's top edge.
  _tap_button->set_offset(engine::kSideTop, kTapTop);
  _tap_button->set_flat(true);
  // The hit counts when the button goes down; waiting for the release would add delay to a timing
  // game.
  _tap_button->set_action_mode(engine::BaseButton::ActionMode::kPress);
  _tap_button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _tap_button->play_click = false;  // a hit has its own sound
  // The score and the best sit on the hub.
  gui_style::place_top_centre(_info_bar, -kHubLabelsWidth / 2,
                              GSpinAround::CENTRE_Y - INFO_HEIGHT / 2, kHubLabelsWidth,
                              INFO_HEIGHT);
  _sa_config_overlay = add_new_child<SaConfigOverlay>();
  _config_overlay = _sa_config_overlay;
  _sa_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "SaEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _sa_endgame_overlay;
}

GSpinAroundPage::~GSpinAroundPage() {
  cancel_tasks();
}

void GSpinAroundPage::_ready() {
  ReflexGamePage::_ready();
  if (!is_set_up()) return;
  _tap_button->pressed.connect(this, [this] { _game->hit(); });
}

void GSpinAroundPage::_input(engine::InputEvent& event) {
  if (!_takes_play_input() || !event.is_pressed()) return;
  const auto* key = event.as<engine::InputEventKey>();
  // Echoes are skipped, so holding Space gives one hit.
  if (!key || key->echo || !key->is_key("Space")) return;
  event.set_handled();
  _game->hit();
}

void GSpinAroundPage::apply_palette(const engine::Ref<Palette>& palette) {
  // Calls GamePage directly and so passes over ReflexGamePage's version.
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : _captions)
    l->add_theme_color_override("font_color", palette->background_color);
  for (engine::Label* l : {_score_label, _best_label})
    l->add_theme_color_override("font_color", palette->background_color);
}

}  // namespace app

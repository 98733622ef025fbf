/*
 * Assembles the page around the game: the constructor creates the game, the fire button, the info
 * bar, the core with its queue and the two overlays, then hands the game pointers to the nodes it
 * works on. While play runs, the game's `pins_updated` signal drives the two labels. The change
 * from STARTING to STARTED resets them for the new round.
 */
#include "client/pages/home/g_coreball/g_coreball_page.h"

#include "engine/core/log.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::LayoutPreset;
using State = Game::State;

namespace {
constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
// From the screen's centre.
constexpr float kCoreDrop = -160;
constexpr float kQueueDrop = 220;
constexpr float kFireTop = 80;
}  // namespace

GCoreballPage::GCoreballPage() : GamePage("GCoreballPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GCoreball>();

  // Behind the top bar and the overlays, so those take their own taps.
  _fire_button = add_new_child<engine::Button>("FireButton");
  // The preset fills the page first, then only the top edge is moved: to the middle plus
  // `kFireTop`. On a page 1000 high the button covers 580 to 1000.
  _fire_button->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _fire_button->set_anchor(engine::kSideTop, 0.5f);
  _fire_button->set_offset(engine::kSideTop, kFireTop);
  _fire_button->set_flat(true);
  _fire_button->set_play_click(false);
  // Acts when the finger goes down rather than when it lifts, so a shot has no delay from the
  // length of the tap.
  _fire_button->set_action_mode(engine::BaseButton::ActionMode::kPress);
  _fire_button->add_theme_stylebox_override("focus", gui_style::no_focus());
  _fire_button->set_process_mode(engine::ProcessMode::kPausable);
  move_child(_fire_button, 1);

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _info_bar->set_separation(6);  // the target label brings its own blank once play runs
  _add_info_spacer(_info_bar);
  _pins_label = _add_info_label(_info_bar, "PinsLabel", "0", gui_style::TITLE_FONT_SIZE);
  _target_label = _add_info_label(_info_bar, "TargetLabel", "/ 0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);

  // The core and the queue are the game's content: pausable like the game.
  auto* anchor = add_new_child<engine::Control>("PlayAnchor");
  anchor->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // The anchor lies above the fire button in child order, so it must let the mouse through or it
  // could take taps meant for the button.
  anchor->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  anchor->set_process_mode(engine::ProcessMode::kPausable);
  move_child(anchor, 2);
  _core = anchor->add_new_child<CoreballCore>();
  // Relative to the anchor at the screen's centre: negative y is up, so the core sits 160 above
  // the centre and the queue 220 below it.
  _core->set_position({0, kCoreDrop});
  _queue_container = anchor->add_new_child<engine::Node2D>("QueueContainer");
  _queue_container->set_position({0, kQueueDrop});
  // The page creates these nodes and the game only gets pointers, so all three must exist before
  // this point.
  _game->_core = _core;
  _game->_queue_container = _queue_container;
  _game->_fire_button = _fire_button;

  _coreball_config_overlay = add_new_child<GCoreballConfigOverlay>();
  _config_overlay = _coreball_config_overlay;
  _coreball_endgame_overlay = add_new_child<GCoreballEndGameOverlay>();
  _endgame_overlay = _coreball_endgame_overlay;
}

GCoreballPage::~GCoreballPage() {
  cancel_tasks();
}

void GCoreballPage::_ready() {
  GamePage::_ready();
  // `_game` is used only once the page is set up; otherwise nothing is connected.
  if (!is_set_up()) return;
  _game->pins_updated.connect(this, [this](int pins, int target) {
    _pins_label->set_text(std::to_string(pins));
    _target_label->set_text(engine::format(" / %d", target));
  });
}

void GCoreballPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  // Only the start of a round resets the labels; every other change of state, such as a pause or
  // an end, leaves the numbers standing.
  if (from != State::STARTING || to != State::STARTED) return;
  _pins_label->set_text("0");
  _target_label->set_text(engine::format("/ %d", _game->target()));
}

void GCoreballPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  _pins_label->add_theme_color_override("font_color", palette->color_2);
  _target_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

/*
 * Connects the Color Switch world to its jump controls and score display. The constructor builds
 * the world, hands its player, generator and camera to the game, and moves the fixed controls to a
 * canvas layer. Both the full-field button and the Space key end in the game's jump(), and scores
 * return as signals. The camera offset depends on the visible height, so it is set in _ready and
 * again on every viewport resize.
 */
#include "client/pages/home/g_color_switch/g_color_switch_page.h"

#include "engine/input/input_event.h"
#include "engine/render/style_box.h"
#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::LayoutPreset;

namespace {

constexpr float kInfoTop = 110;
// Below the top bar: its buttons keep their own taps.
constexpr float kJumpTop = 104;
// The ball stands this far below the screen's centre, of the visible height.
constexpr float kBallBelowCentre = 0.2f;

}  // namespace

GColorSwitchPage::GColorSwitchPage() : ScoreGamePage("GColorSwitchPage", PATH, kInfoTop) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GColorSwitch>();

  _world = add_new_child<engine::Node2D>("World");
  _world->set_process_mode(engine::ProcessMode::kPausable);
  move_child(_world, 1);
  _level_generator = _world->add_new_child<CsLevelGenerator>();
  if (RandomManager* random = RandomManager::instance())
    _level_generator->set_random(&random->stream(GAME_NAME));
  _player = _world->add_new_child<CsPlayer>("Player");
  _camera = _world->add_new_child<engine::Camera2D>("Camera");
  _game->_player = _player;
  _game->_level_generator = _level_generator;
  _game->_camera = _camera;

  engine::HBoxContainer* info = _info_bar;

  // The whole field is the jump button; it shows nothing of its own.
  _jump_button = add_new_child<engine::Button>("JumpButton");
  _jump_button->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _jump_button->set_offset(engine::kSideTop, kJumpTop);
  // Every state of the button gets the same replacement style, so neither a press nor focus draws
  // a box over the field.
  for (const char* style : {"normal", "hover", "pressed", "disabled", "focus"})
    _jump_button->add_theme_stylebox_override(style, gui_style::no_focus());

  _hud = add_new_child<engine::CanvasLayer>("Hud", Layers::IN_GAME);
  // The jump button goes in first, so the top bar and the scores lie above it.
  for (engine::Control* c :
       {static_cast<engine::Control*>(_jump_button), static_cast<engine::Control*>(_top_bar),
        static_cast<engine::Control*>(info)})
    _hud->add_child(remove_child(c));

  _cs_config_overlay = add_new_child<CsConfigOverlay>();
  _config_overlay = _cs_config_overlay;
  _cs_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "CsEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _cs_endgame_overlay;
}

GColorSwitchPage::~GColorSwitchPage() {
  // The connection lives in the viewport and its handler captures this page, so it is removed
  // here. An id of 0 means _ready never connected it.
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _resize_connection)
    vp->size_changed.disconnect(_resize_connection);
  cancel_tasks();
}

void GColorSwitchPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(this, [this](int64_t s) { show_highscore(double(s)); });
  // Bound to button_down, so the ball jumps as the finger lands and not when it lifts.
  _jump_button->button_down.connect(this, [this] { _game->jump(); });
  _update_camera_offset();
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _resize_connection = vp->size_changed.connect(this, [this] { _update_camera_offset(); });
}

void GColorSwitchPage::_update_camera_offset() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const float h = vp ? vp->get_visible_size().y : 1280;
  // At a height of 1280 the offset is -256: the view is centred 256 above the camera's position,
  // so what the camera is on appears that far below the middle.
  _camera->set_offset({0, -h * kBallBelowCentre});
}

void GColorSwitchPage::_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  if (!key || !key->is_pressed() || !key->is_key("Space")) return;
  _game->jump();
  // Marks the press as used, so the controls do not act on it as well.
  event.set_handled();
}

void GColorSwitchPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  _game->apply_palette(palette);
}

}  // namespace app

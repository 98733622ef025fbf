/*
 * Runs the Zuma page around one GZuma game. The constructor stacks world, touch area and labels in
 * a fixed child order, and _ready connects the game's signals to the labels and the combo badge.
 * Game states drive the rest: entering STARTED places the world, realigns the swap button and
 * turns on per-frame processing, which exists only to count towards the next save. The badge
 * shares one tween between its animations, and a timer shrinks it away when no new combo follows.
 */
#include "client/pages/home/g_zuma/g_zuma_page.h"

#include <algorithm>

#include "engine/scene2d/viewport.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::LayoutPreset;
using engine::Vector2;
using State = Game::State;

namespace {

constexpr float kInfoTop = 110;
constexpr float kComboTop = 176;
// Half of each measure is also the badge's pivot, (80, 32), so it grows from its middle and not
// from a corner.
constexpr float kComboWidth = 160;
constexpr float kComboHeight = 64;
constexpr double kZoomIn = 0.2;
constexpr double kZoomOut = 0.25;

}  // namespace

GZumaPage::GZumaPage() : ScoreGamePage("GZumaPage", PATH, kInfoTop) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GZuma>();

  // The world is the game's content: pausable like the game, its origin the screen's centre.
  _world = add_new_child<engine::Node2D>("World");
  _world->set_process_mode(engine::ProcessMode::kPausable);
  // The three move_child indices build on each other: world 1, touch area 2, labels 3. Changing
  // one shifts what draws on top and what gets a tap first.
  move_child(_world, 1);
  _board = _world->add_new_child<ZumaBoard>();
  _shooter = _world->add_new_child<ZumaShooter>();
  // Both nodes are children of the world; the game and the touch area point at the same shooter,
  // so aiming and firing act on one object.
  _game->board = _board;
  _game->shooter = _shooter;

  // Behind the top bar and the panels, so they keep their taps.
  _input_controller = add_new_child<ZumaInputController>();
  _input_controller->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _input_controller->set_process_mode(engine::ProcessMode::kPausable);
  _input_controller->shooter = _shooter;
  move_child(_input_controller, 2);

  _in_game_overlay = add_new_child<engine::Control>("InGameOverlay");
  _in_game_overlay->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // Ignores the mouse, as the badge nodes do, so that taps on this full-screen layer fall through
  // to the touch area below.
  _in_game_overlay->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  move_child(_in_game_overlay, 3);
  engine::HBoxContainer* info = _info_bar;
  // The inherited info bar moves under this layer, so hiding the layer in screenshot mode hides
  // the score with it.
  _in_game_overlay->add_child(remove_child(info));

  _combo_container = gui_style::place_top_centre(
      _in_game_overlay->add_new_child<engine::Control>("ComboContainer"), -kComboWidth / 2,
      kComboTop, kComboWidth, kComboHeight);
  _combo_container->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Container and label are scaled separately and the factors multiply: the container grows with
  // the combo, the label plays the pop. At combo 5 the pop starts at 1.5 * 0.4 = 0.6.
  _combo_container->set_pivot_offset({kComboWidth / 2, kComboHeight / 2});
  _combo_label = _combo_container->add_new_child<engine::Label>("ComboLabel");
  _combo_label->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _combo_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _combo_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _combo_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  _combo_label->set_pivot_offset({kComboWidth / 2, kComboHeight / 2});
  _combo_label->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Hidden until the first combo.
  _combo_label->set_scale({0, 0});

  _timer = add_new_child<engine::Timer>(COMBO_TIME, true);
  _timer->set_name("ComboTimer");
  _timer->set_process_mode(engine::ProcessMode::kPausable);

  _zuma_config_overlay = add_new_child<ZumaConfigOverlay>();
  // Must be set before the overlay is ready, as it builds no skin sections without it.
  _zuma_config_overlay->game_info = game_info;
  _config_overlay = _zuma_config_overlay;
  _zuma_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "ZumaEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _zuma_endgame_overlay;
}

GZumaPage::~GZumaPage() {
  // Cancelled here because this class's members are gone by the time the base destructor runs, and
  // a task resuming then would use them.
  cancel_tasks();
}

void GZumaPage::_enter_tree() {
  GamePage::_enter_tree();
  _game->screenshot_mode = screenshot_mode;
}

void GZumaPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  set_process(false);
  _place_world();
  // The world's origin stays at the screen's centre, and the swap button over the shooter.
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()))
    _resize_connection = vp->size_changed.connect(this, [this] {
      _place_world();
      _input_controller->reset();
    });
  _game->combo_updated.connect(this, [this](int combo) { _show_combo(combo); });
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(this, [this](int64_t s) { show_highscore(double(s)); });
  _zuma_config_overlay->set_snapshot(_game->load_saved_game());
  _timer->timeout.connect(this, [this] { play_badge_animation("zoom_out"); });
  if (screenshot_mode) {
    _shooter->hide();
    _in_game_overlay->hide();
  }
}

void GZumaPage::_exit_tree() {
  // The resize handler captures this page and the viewport can outlive it, so the connection is
  // cut on leaving. The id is 0 if none was made.
  if (engine::Viewport* vp = engine::Viewport::of(get_tree()); vp && _resize_connection)
    vp->size_changed.disconnect(_resize_connection);
  _resize_connection = 0;
  GamePage::_exit_tree();
}

void GZumaPage::_place_world() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  _world->set_position((vp ? vp->get_visible_size() : engine::Viewport::kDesignSize) / 2);
}

void GZumaPage::_process(double delta) {
  _autosave_clock += delta;
  if (_autosave_clock < snapshot_interval) return;
  // Subtracting keeps the remainder: 0.99 + 0.02 saves and carries 0.01 over. One save per frame
  // at most, so a 3 s frame leaves 2 and the next two frames save as well.
  _autosave_clock -= snapshot_interval;
  _game->save_game();
}

void GZumaPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (to == State::STARTED) {
    _place_world();
    _input_controller->reset();
    _autosave_clock = 0;
    set_process(true);
  } else {
    set_process(false);
  }
}

void GZumaPage::_show_combo(int combo) {
  // With the default values combo 3 gives 1.3, and 10 or more stays at 2. A combo of 0 sets the
  // size back to 1 but leaves the hiding to the timer.
  const float s = std::min(1 + combo_scale_factor * float(combo), max_combo_scale);
  _combo_container->set_scale({s, s});
  if (combo == 0) return;
  _combo_label->set_text(engine::format("x%d", combo));
  play_badge_animation("RESET");
  play_badge_animation("zoom_in");
  // Each new combo starts the wait afresh, so the badge shrinks only after COMBO_TIME without one.
  _timer->start();
}

void GZumaPage::play_badge_animation(const std::string& name) {
  // Reads _badge_tween when called, so the tween has to be created first. The branches kill the
  // old one, or two tweens would write the same scale.
  auto scale_to = [this](Vector2 to, double time) -> auto& {
    return _badge_tween->tween_property(_combo_label, &engine::CanvasItem::get_scale,
                                        &engine::CanvasItem::set_scale, to, time);
  };
  if (name == "RESET") {
    if (_badge_tween) _badge_tween->kill();
    _badge_tween.reset();
    _combo_label->set_scale({1, 1});
  } else if (name == "zoom_in") {
    if (_badge_tween) _badge_tween->kill();
    _combo_label->set_scale({0.4f, 0.4f});
    _badge_tween = _combo_label->create_tween();
    scale_to({1, 1}, TweenManager::scaled(kZoomIn))
        .set_trans(engine::Transition::kBack)
        .set_ease(engine::EaseType::kOut);
  } else if (name == "zoom_out") {
    if (_badge_tween) _badge_tween->kill();
    _badge_tween = _combo_label->create_tween();
    scale_to({0, 0}, TweenManager::scaled(kZoomOut))
        .set_trans(engine::Transition::kBack)
        .set_ease(engine::EaseType::kIn);
  } else {
    // An unknown name leaves before the assignment below, so badge_animation() keeps the last one
    // played.
    return;
  }
  _badge_animation = name;
}

void GZumaPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _combo_label->add_theme_color_override("font_color", palette->color_3);
}

}  // namespace app

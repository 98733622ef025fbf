/*
 * Joins the Bounce world, its touch control and its score display. The constructor builds the
 * world, gives the game its player, pillars and camera, and moves the fixed controls to a canvas
 * layer. After _ready, touches go from the touch area straight to the player, scores and combos
 * come back from the game as signals, and the charge is read from the player once a frame.
 * Successive combos share one label and one tween, so _show_combo ends the old animation before it
 * starts another.
 */
#include "client/pages/home/g_bounce/g_bounce_page.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "game/g_bounce/bounce_rules.h"
#include "game/game_values.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/tween_manager.h"
#include "global/services/vibration/vibration_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using engine::Vector2;

namespace {

constexpr float kInfoTop = 110;
constexpr float kBarTop = 186;
constexpr float kBarWidth = 480;
constexpr float kBarHeight = 20;
constexpr float kComboTop = 260;
constexpr float kComboWidth = 300;
constexpr float kComboHeight = 90;
// Below the top bar: its buttons keep their own taps.
constexpr float kTouchTop = 104;
// The combo stays up this long between growing and shrinking.
constexpr double kComboHold = 0.8;

}  // namespace

BounceTouchArea::BounceTouchArea(std::string name) : Control(std::move(name)) {
  set_mouse_filter(kMouseFilterStop);
}

void BounceTouchArea::_gui_input(engine::InputEvent& event) {
  auto* touch = event.as<engine::InputEventScreenTouch>();
  // Other kinds of event are left unaccepted; a touch is accepted both on press and on lift, since
  // the pair makes one jump.
  if (!touch) return;
  accept_event();
  if (touch->pressed)
    pressed_down.emit();
  else
    released.emit();
}

GBouncePage::GBouncePage() : ScoreGamePage("GBouncePage", PATH, kInfoTop) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GBounce>();

  // The world is the game's content: pausable like the game.
  _world = add_new_child<engine::Node2D>("World");
  _world->set_process_mode(engine::ProcessMode::kPausable);
  // Children are drawn in order, so index 1 puts the world behind everything on the page but the
  // first child.
  move_child(_world, 1);
  _pillar_manager = _world->add_new_child<PillarManager>("Pillars");
  if (RandomManager* random = RandomManager::instance())
    _pillar_manager->set_random(&random->stream(GAME_NAME));
  _player = _world->add_new_child<BouncePlayer>("Player");
  // The pillars and the player are siblings, so the manager is given its pointer here instead of
  // searching the tree.
  _pillar_manager->_player = _player;
  _camera = _world->add_new_child<engine::Camera2D>("Camera");
  _game->_player = _player;
  _game->_pillar_manager = _pillar_manager;
  _game->_camera = _camera;

  engine::HBoxContainer* info = _info_bar;

  // A default palette colours the bar until apply_palette runs. The two style boxes are kept as
  // members because they are recoloured in place later.
  const Palette defaults;
  _bar_fill = gui_style::rounded(defaults.color_3, kBarHeight / 2, 0);
  _bar_background = gui_style::rounded(defaults.color_4, kBarHeight / 2, 0);
  _charge_bar = gui_style::place_top_centre(add_new_child<engine::ProgressBar>("ChargeBar"),
                                            -kBarWidth / 2, kBarTop, kBarWidth, kBarHeight);
  _charge_bar->set_min(0);
  // The bar's range is the charge's own range, so _ready can pass get_charge() on without scaling
  // it.
  _charge_bar->set_max(bounce_rules::MAX_CHARGE);
  _charge_bar->set_show_percentage(false);
  _charge_bar->add_theme_stylebox_override("fill", _bar_fill);
  _charge_bar->add_theme_stylebox_override("background", _bar_background);

  _combo_label =
      gui_style::place_top_centre(add_new_child<engine::Label>("ComboLabel"), -kComboWidth / 2,
                                  kComboTop, kComboWidth, kComboHeight);
  _combo_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _combo_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _combo_label->add_theme_font_size_override("font_size", 44);
  // The pivot is the label's middle, (150, 45), so the combo grows and shrinks around its centre
  // and not from its top left corner.
  _combo_label->set_pivot_offset({kComboWidth / 2, kComboHeight / 2});
  _combo_label->set_scale({0, 0});

  _touch_area = add_new_child<BounceTouchArea>();
  _touch_area->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _touch_area->set_offset(engine::kSideTop, kTouchTop);
  _touch_area->set_process_mode(engine::ProcessMode::kPausable);

  // The camera moves the default canvas: what must stay put goes on a layer, the touch area
  // first so everything above it keeps its taps.
  _hud = add_new_child<engine::CanvasLayer>("Hud", Layers::IN_GAME);
  // A node has one parent, so each control is taken off the page before the layer gets it. The
  // node itself is moved, not rebuilt, so the page's pointers to it stay good.
  for (engine::Control* c :
       {static_cast<engine::Control*>(_touch_area), static_cast<engine::Control*>(_top_bar),
        static_cast<engine::Control*>(info), static_cast<engine::Control*>(_charge_bar),
        static_cast<engine::Control*>(_combo_label)})
    _hud->add_child(remove_child(c));

  _bounce_config_overlay = add_new_child<BounceConfigOverlay>();
  _config_overlay = _bounce_config_overlay;
  _bounce_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "BounceEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _bounce_endgame_overlay;
}

GBouncePage::~GBouncePage() {
  cancel_tasks();
}

void GBouncePage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(this, [this](int64_t s) { show_highscore(double(s)); });
  _game->combo_updated.connect(this, [this](int64_t c) { _show_combo(c); });
  _touch_area->pressed_down.connect(this, [this] { _player->start_charging(); });
  _touch_area->released.connect(this, [this] { _player->release_jump(); });
  // After the frame's processing, so the bar shows this frame's charge.
  get_tree()->process_frame.connect(this, [this] {
    // In any other state the bar keeps the last value it was given.
    if (_game->state() == Game::State::STARTED) _charge_bar->set_value(_player->get_charge());
  });
}

void GBouncePage::_show_combo(int64_t combo) {
  // Each call takes a new number, which the closing callback compares with the latest one, so an
  // older animation cannot clear a newer combo's text.
  const uint64_t serial = ++_combo_serial;
  // Two live tweens would both write the label's scale, so the old one is killed first.
  if (_combo_tween) _combo_tween->kill();
  _combo_tween.reset();
  // A combo of zero or less means the streak is over: the text goes at once, with no vibration and
  // no animation.
  if (combo <= 0) {
    _combo_label->set_text("");
    return;
  }
  // Combos 1 and 2 give a light pulse, 3 and 4 a medium one, and 5 or more a strong one.
  if (VibrationManager* v = VibrationManager::instance())
    v->vibrate(combo >= 5   ? VibrationStrength::STRONG
               : combo >= 3 ? VibrationStrength::MEDIUM
                            : VibrationStrength::LIGHT);
  _combo_label->set_scale({0, 0});
  _combo_label->set_text(engine::format("x%d", int(combo)));
  // A combo may come before any palette has been applied; white then serves as the base colour.
  const engine::Color base = _palette ? _palette->color_2 : engine::colors::kWhite;
  _combo_label->add_theme_color_override("font_color", bounce_rules::combo_color(base, int(combo)));
  const float scale = bounce_rules::combo_scale(int(combo));
  // Growing takes this time, the hold 0.8 s and shrinking half of the growing time. With 0.25 s
  // unchanged by scaled(), that is 0.25 + 0.8 + 0.125 = 1.175 s. The hold does not go through
  // scaled().
  const double grow = TweenManager::scaled(_combo_tween_time);
  _combo_tween = _combo_label->create_tween();
  _combo_tween
      ->tween_property(_combo_label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2(scale, scale), grow)
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
  _combo_tween->tween_interval(kComboHold);
  _combo_tween
      ->tween_property(_combo_label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2(0, 0), grow / 2)
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kIn);
  _combo_tween->tween_callback([this, serial] {
    if (serial == _combo_serial) _combo_label->set_text("");
  });
}

void GBouncePage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  // Kept because _show_combo works out a new label colour from it for every combo.
  _palette = palette;
  _game->apply_palette(palette);
  _bar_fill->set_bg_color(palette->color_3);
  _bar_background->set_bg_color(palette->color_4);
  // The style boxes were changed in place, behind the bar's back, so a redraw is requested
  // explicitly.
  _charge_bar->queue_redraw();
  _combo_label->add_theme_color_override("font_color", palette->color_2);
}

}  // namespace app

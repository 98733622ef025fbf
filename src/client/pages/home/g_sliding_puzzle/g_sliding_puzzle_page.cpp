/*
 * Lays out the battle screen, connects the game's signals to its labels and bars, and keeps the
 * saved game up to date. The constructor hands the board, enemy container, effect layer and
 * pictures to the game; _ready then loads the saved snapshot into the config panel and connects
 * the signals. Each completed move writes a new snapshot, and a restart withdraws the offer to
 * load. Number changes are shown through two small helpers, one that pops a label and one that
 * slides a bar.
 */
#include "client/pages/home/g_sliding_puzzle/g_sliding_puzzle_page.h"

#include <algorithm>
#include <string>

#include "engine/io/paths.h"
#include "engine/util/tween.h"
#include "game/g_sliding_puzzle/sp_orb.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/save_game_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using engine::Vector2;

namespace {

// Distances in pixels that stack the rows from the top: info 110 to 166, enemy 180 to 420, hit
// points 436 to 472, legend 496 to 552, countdown 584 to 608. A taller row must stay clear of the
// next one's top.
constexpr float kInfoTop = 110;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kEnemyTop = 180;
constexpr float kEnemySide = 240;
constexpr float kHpTop = 436;
constexpr float kHpHeight = 36;
constexpr float kLegendTop = 496;
constexpr float kLegendSide = 56;
constexpr float kCountdownTop = 584;
constexpr float kCountdownHeight = 24;
constexpr float kBoardBottom = 24;

// Indexed by element number, so the order must follow the values of SpElement. If ELEMENT_COUNT
// grows without a new path here, the last entries are null pointers.
const char* const kPictures[SpRules::ELEMENT_COUNT] = {
    "res://game/g_sliding_puzzle/element_fire.svg",
    "res://game/g_sliding_puzzle/element_water.svg",
    "res://game/g_sliding_puzzle/element_earth.svg",
    "res://game/g_sliding_puzzle/element_light.svg",
    "res://game/g_sliding_puzzle/element_dark.svg",
    "res://game/g_sliding_puzzle/element_time.svg"};

}  // namespace

GSlidingPuzzlePage::GSlidingPuzzlePage() : GamePage("GSlidingPuzzlePage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GSlidingPuzzle>();
  // Loaded before the legend is built, since the legend shows these same textures.
  for (int e = 0; e < SpRules::ELEMENT_COUNT; ++e)
    _game->pictures[size_t(e)] =
        engine::Texture::load_svg(engine::globalize_path(kPictures[e]), 128, 128);

  auto* info = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _text_sprites.push_back(
      _add_info_label(info, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE));
  _score_label = _add_info_label(info, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _text_sprites.push_back(
      _add_info_label(info, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE));
  _best_label = _add_info_label(info, "BestLabel", "0", gui_style::TITLE_FONT_SIZE);

  _enemy_container =
      gui_style::place_top_centre(add_new_child<engine::Control>("EnemyContainer"), -kEnemySide / 2,
                                  kEnemyTop, kEnemySide, kEnemySide);
  // The x values count from the screen's middle: damage spans -340 to -140 and combo 140 to 340,
  // leaving 20 pixels on either side of the enemy, which spans -120 to 120.
  _damage_label = gui_style::place_top_centre(add_new_child<engine::Label>("DamageLabel", "0"),
                                              -340, kEnemyTop + 80, 200, 80);
  _combo_label = gui_style::place_top_centre(add_new_child<engine::Label>("ComboLabel", "x0"), 140,
                                             kEnemyTop + 80, 200, 80);
  for (engine::Label* l : {_damage_label, _combo_label}) {
    l->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    l->set_vertical_alignment(engine::VerticalAlignment::kCenter);
    l->add_theme_font_size_override("font_size", 56);
    // Half of the 200 by 80 label, so that it grows and shrinks about its own middle.
    l->set_pivot_offset({100, 40});
    // Zero scale keeps both labels out of sight until _pop_label grows them.
    l->set_scale({0, 0});
  }

  _hp_bar =
      gui_style::place_top_centre(add_new_child<TimeBar>("HpBar"), -300, kHpTop, 600, kHpHeight);
  _hp_bar->set_show_percentage(false);
  _hp_label = gui_style::place_top_centre(add_new_child<engine::Label>("HpLabel", "0"), -300,
                                          kHpTop, 600, kHpHeight);
  _hp_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _hp_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _hp_label->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);

  auto* legend = gui_style::place_top_centre(add_new_child<engine::HBoxContainer>("Legend"), -220,
                                             kLegendTop, 440, kLegendSide);
  legend->set_alignment(engine::BoxAlignment::kCenter);
  legend->set_separation(32);
  // Only the first five elements get a legend entry; the time picture, last in kPictures, has
  // none. The bound must match the size of _legend.
  for (int e = 0; e < 5; ++e) {
    auto* sprite = legend->add_new_child<engine::TextureRect>("Legend" + std::to_string(e));
    sprite->set_texture(_game->pictures[size_t(e)]);
    sprite->set_ignore_texture_size(true);
    sprite->set_custom_minimum_size({kLegendSide, kLegendSide});
    sprite->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
    sprite->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    _legend[size_t(e)] = sprite;
  }

  _countdown_bar =
      gui_style::place_top_centre(add_new_child<TimeBar>("CountdownBar"), -SpBoard::WIDTH / 2 + 12,
                                  kCountdownTop, SpBoard::WIDTH - 24, kCountdownHeight);
  _countdown_bar->set_show_percentage(false);

  // The board is the game's content: pausable like the game.
  _board = add_new_child<SpBoard>();
  // Anchored to the bottom middle, so the offsets are relative to that point: half the width to
  // each side, and upwards as negative values that leave a 24 pixel margin below.
  _board->set_anchors_preset(LayoutPreset::kCenterBottom);
  _board->set_offset(engine::kSideLeft, -SpBoard::WIDTH / 2);
  _board->set_offset(engine::kSideRight, SpBoard::WIDTH / 2);
  _board->set_offset(engine::kSideTop, -kBoardBottom - SpBoard::HEIGHT);
  _board->set_offset(engine::kSideBottom, -kBoardBottom);
  _game->board = _board;
  _game->enemy_container = _enemy_container;
  if (RandomManager* random = RandomManager::instance()) {
    _board->set_random(&random->stream(GAME_NAME));
    _game->set_random(&random->stream(GAME_NAME));
  }
  // Hit particles fly above the board and the enemy.
  auto* effects = add_new_child<engine::Control>("EffectLayer");
  effects->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // The layer covers the whole page and lies above the board, so it must let presses through or
  // the orbs could not be dragged.
  effects->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _game->effect_layer = effects;

  _sp_config_overlay = add_new_child<SpConfigOverlay>();
  _config_overlay = _sp_config_overlay;
  _sp_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "SpEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _sp_endgame_overlay;
}

GSlidingPuzzlePage::~GSlidingPuzzlePage() {
  // Done while this class's members still exist, as a suspended _on_restarting refers to the page.
  cancel_tasks();
}

void GSlidingPuzzlePage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  // The cast gives null when the loaded object is not an SpSnapshot, and set_snapshot takes null
  // as nothing to offer.
  if (SaveGameManager* saves = SaveGameManager::instance())
    _sp_config_overlay->set_snapshot(
        std::dynamic_pointer_cast<SpSnapshot>(saves->load(*game_info, _serializer)));
  _countdown_bar->set_max(_game->tuning.max_countdown);
  for (int e = 0; e < 5; ++e) _legend[size_t(e)]->set_self_modulate(_game->get_color(SpElement(e)));

  _game->score_updated.connect(this,
                               [this](int64_t s) { _score_label->set_text(std::to_string(s)); });
  _game->highscore_updated.connect(this,
                                   [this](int64_t s) { _best_label->set_text(std::to_string(s)); });
  _game->countdown_updated.connect(this, [this](double t) {
    // While an orb is held the countdown changes every frame: set, not tweened, so a drag
    // makes no tween per frame.
    if (_game->is_counting_down())
      _countdown_bar->set_value(t);
    else
      _tween_bar(_countdown_bar, t, engine::Transition::kCubic);
  });
  _game->damage_updated.connect(
      this, [this](int64_t d) { _pop_label(_damage_label, std::to_string(d), d != 0); });
  _game->combo_updated.connect(
      this, [this](int c) { _pop_label(_combo_label, "x" + std::to_string(c), c != 0); });
  _game->enemy_refreshed.connect(this, [this](int64_t hp, int64_t max) {
    _hp_label->set_text(std::to_string(hp));
    // The new maximum goes in before the bar moves, so the tween runs on the new enemy's scale and
    // not on the former one's.
    _hp_bar->set_max(double(max));
    _tween_bar(_hp_bar, double(hp), engine::Transition::kBack);
  });
  _game->enemy_hp_updated.connect(this, [this](int64_t hp) {
    // A blow can exceed the hit points that are left. With a bar minimum of 0, an hp of -20 is
    // shown as 0 on both label and bar.
    const double shown = std::max(double(hp), _hp_bar->get_min());
    _hp_label->set_text(std::to_string(int64_t(shown)));
    _tween_bar(_hp_bar, shown, engine::Transition::kBack);
  });
  _game->move_completed.connect(this, [this] { _save(); });
}

// Writes the game's state as it is at the moment of the call; without a save manager nothing is
// stored.
void GSlidingPuzzlePage::_save() {
  if (SaveGameManager* saves = SaveGameManager::instance())
    saves->save(*game_info, _serializer, engine::Variant(_game->create_snapshot()));
}

// Showing sets the text and restarts from zero scale, so every new value pops up afresh. Hiding
// leaves the text alone: after a hit of 120, an update to 0 shrinks the label while it still reads
// 120, and no "0" flashes up.
void GSlidingPuzzlePage::_pop_label(engine::Label* label, const std::string& text, bool show) {
  engine::Ref<engine::Tween> tw = label->create_tween();
  if (show) {
    label->set_text(text);
    label->set_scale({0, 0});
  }
  tw->tween_property(label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     show ? Vector2(1, 1) : Vector2(0, 0), TweenManager::scaled(0.2))
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
}

// Starts from the value the bar shows now, so a change that arrives halfway through an earlier
// slide continues from there without a jump.
void GSlidingPuzzlePage::_tween_bar(TimeBar* bar, double to, engine::Transition trans) {
  engine::Ref<engine::Tween> tw = bar->create_tween();
  tw->tween_method(bar, &engine::Range::set_value, bar->get_value(), to, TweenManager::scaled(0.2))
      .set_trans(trans)
      .set_ease(engine::EaseType::kOut);
}

engine::Task<> GSlidingPuzzlePage::_on_restarting(Dictionary data) {
  // Load is offered again only when the page is opened anew.
  _sp_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void GSlidingPuzzlePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::TextureRect* s : _icon_sprites) s->set_self_modulate(palette->icon_color);
  // These are the captions collected in the constructor; they get a shade derived from the text
  // colour, while the numbers below take the colour itself.
  for (engine::Label* l : _text_sprites)
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
  for (engine::Label* l : {_score_label, _best_label, _hp_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _damage_label->add_theme_color_override("font_color", palette->color_2);
  _combo_label->add_theme_color_override("font_color", palette->color_1);
}

}  // namespace app

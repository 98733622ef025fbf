/*
 * Lays out score, combo, two time bars and the board from top to bottom, then lets the game drive
 * them. Signals update the labels and the combo display, while _process only copies the two
 * countdowns into the bars and runs just in STARTED. The saved game passes through here as well:
 * it is loaded for the configuration panel in _ready, written whenever the game emits a snapshot,
 * and deleted on a stop or a restart.
 */
#include "client/pages/home/g_zuziver_erarev/g_zuziver_erarev_page.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "engine/util/tween.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using engine::Vector2;

namespace {

constexpr float kInfoTop = 110;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kComboTop = 190;
constexpr float kComboHeight = 64;
constexpr float kBarHeight = 20;
constexpr float kBarWidth = 560;
// Each top follows from the one above it: the combo label covers 190 to 254, its bar starts at
// 262, the idle bar at 306 and the board at 358. Changing kComboTop or a height moves everything
// below.
constexpr float kComboBarTop = kComboTop + kComboHeight + 8;
constexpr float kIdleTop = kComboBarTop + kBarHeight + 24;
constexpr float kBoardTop = kIdleTop + kBarHeight + 32;

}  // namespace

GStorageFrenzyPage::GStorageFrenzyPage() : GamePage("GStorageFrenzyPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GStorageFrenzy>();

  auto* info = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _captions.push_back(
      _add_info_label(info, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE));
  _score_label = _add_info_label(info, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _captions.push_back(
      _add_info_label(info, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE));
  _best_label = _add_info_label(info, "BestLabel", "0", gui_style::TITLE_FONT_SIZE);

  _combo_label = gui_style::place_top_centre(add_new_child<engine::Label>("ComboLabel", "x0"), -150,
                                             kComboTop, 300, kComboHeight);
  _combo_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _combo_label->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  _combo_label->add_theme_font_size_override("font_size", 56);
  // The middle of the 300 by 64 label, so the zoom grows from its centre. The scale of 0 below
  // hides it until the first combo.
  _combo_label->set_pivot_offset({150, kComboHeight / 2});
  _combo_label->set_scale({0, 0});

  _combo_bar = gui_style::place_top_centre(add_new_child<TimeBar>("ComboBar"), -kBarWidth / 2,
                                           kComboBarTop, kBarWidth, kBarHeight);
  _combo_bar->set_show_percentage(false);
  // Shown by _show_combo while a combo is alive; the idle bar stays visible throughout.
  _combo_bar->set_visible(false);
  _idle_bar = gui_style::place_top_centre(add_new_child<TimeBar>("IdleBar"), -kBarWidth / 2,
                                          kIdleTop, kBarWidth, kBarHeight);
  _idle_bar->set_show_percentage(false);

  // The board is the game's content: pausable like the game.
  _board = add_new_child<SfBoard>();
  _game->board = _board;
  // The board draws from the random stream named after this game. If there is no manager, it is
  // left with the source it has.
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _sf_config_overlay = add_new_child<SfConfigOverlay>();
  _config_overlay = _sf_config_overlay;
  _sf_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "SfEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _sf_endgame_overlay;
}

GStorageFrenzyPage::~GStorageFrenzyPage() {
  // Has to happen in this destructor: later, a resuming task would find this class's members
  // destroyed.
  cancel_tasks();
}

void GStorageFrenzyPage::_ready() {
  GamePage::_ready();
  // Comes before the set-up check, so a page that is not set up does not run _process, which uses
  // _game.
  set_process(false);
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](int64_t s) {
    _score_label->set_text(std::to_string(s));
    _place_board();  // a start may change the number of rows
  });
  _game->highscore_updated.connect(this,
                                   [this](int64_t s) { _best_label->set_text(std::to_string(s)); });
  _game->combo_updated.connect(this, [this](int64_t c) { _show_combo(c); });
  // The game decides when a snapshot is due; the page passes it straight back to be saved.
  _game->snapshot_created.connect(this, [this](engine::Ref<SfSnapshot> s) { _game->save_game(s); });
  _sf_config_overlay->set_snapshot(_game->load_saved_game());
  _place_board();
}

void GStorageFrenzyPage::_place_board() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const Vector2 screen = vp ? vp->get_visible_rect().size : engine::Viewport::kDesignSize;
  const Vector2 size = _board->get_size();
  // The space between the bars and a 24 margin at the bottom, but no less than the board's height.
  // The spare part is then split one third above and two thirds below. On a 720 by 1280 screen a
  // 600 by 700 board has 898 of room and sits at (60, 424); a board too tall for the space stays
  // at 358 and runs off the bottom instead of over the bars.
  const float room = std::max(screen.y - kBoardTop - 24, size.y);
  _board->set_position({(screen.x - size.x) / 2, kBoardTop + (room - size.y) / 3});
}

// Each maximum is set before its value and kept at 1e-6 or more, so a wait time of 0 does not
// leave a bar with an empty range.
void GStorageFrenzyPage::_process(double) {
  // Bars only: the labels change on signals.
  _combo_bar->set_max(std::max(_game->combo_wait_time(), 1e-6));
  _combo_bar->set_value(_game->combo_time_left());
  _idle_bar->set_max(std::max(_game->idle_wait_time, 1e-6));
  // The time left can exceed the wait time, in which case the bar just stays full.
  _idle_bar->set_value(std::min(_game->idle_time_left, _game->idle_wait_time));
}

void GStorageFrenzyPage::_show_combo(int64_t combo) {
  engine::Ref<engine::Tween> tw = _combo_label->create_tween();
  // The text is left alone here, so the last combo stays readable while it shrinks.
  if (combo == 0) {
    _combo_bar->set_visible(false);
    // zoom_out
    tw->tween_property(_combo_label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                       Vector2(0, 0), TweenManager::scaled(0.2))
        .set_trans(engine::Transition::kBack)
        .set_ease(engine::EaseType::kIn);
    return;
  }
  _combo_bar->set_visible(true);
  std::string text = std::to_string(combo);
  text.insert(text.begin(), 'x');
  _combo_label->set_text(text);
  // RESET, then zoom_in
  _combo_label->set_scale({0, 0});
  // Starts from the scale of 0 set above, so each increase pops in anew even if the label was
  // already at full size.
  tw->tween_property(_combo_label, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     Vector2(1, 1), TweenManager::scaled(0.2))
      .set_trans(engine::Transition::kBack)
      .set_ease(engine::EaseType::kOut);
}

void GStorageFrenzyPage::_on_game_state_changed(Game::State from, Game::State to) {
  GamePage::_on_game_state_changed(from, to);
  // The bars move only while the game runs.
  set_process(to == Game::State::STARTED);
  // One last update by hand: with processing off, the bars would otherwise keep the values of the
  // previous frame.
  if (to != Game::State::STARTED) _process(0);
}

engine::Task<> GStorageFrenzyPage::_on_stopping(Dictionary data) {
  // Deleted before the base's part is awaited, so the save is gone even if that part suspends for
  // long.
  _game->delete_saved_game();
  co_await GamePage::_on_stopping(std::move(data));
}

engine::Task<> GStorageFrenzyPage::_on_restarting(Dictionary data) {
  _game->delete_saved_game();
  // The panel holds its own reference to the snapshot; without this, Load would still offer the
  // game whose save was just deleted.
  _sf_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void GStorageFrenzyPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  // The captions get a modulated text colour, which sets them apart from the plain-coloured
  // numbers beside them.
  for (engine::Label* l : _captions)
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
  for (engine::Label* l : {_score_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _combo_label->add_theme_color_override("font_color", palette->color_1);
}

}  // namespace app

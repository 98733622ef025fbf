/*
 * Lays out the page and connects the game to it: the game emits score, best and state changes, and
 * the page turns them into label texts. The page owns the geometry, so _on_starting computes the
 * card size and grid position for the chosen difficulty before the base's start sequence runs. The
 * clock is polled from elapsed_time each frame while the game is started.
 */
#include "client/pages/home/g_memory_card/g_memory_card_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "engine/util/time_text.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kBottom = 48;

}  // namespace

GMemoryCardPage::GMemoryCardPage() : GamePage("GMemoryCardPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = add_new_child<GMemoryCard>();
  _game->game_info = game_info;
  // The base works through its own pointers, so the game here and the two overlays below are each
  // stored twice, once typed for this page and once for the base.
  game = _game;
  move_child(_game, 0);
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  engine::HBoxContainer* info = _info_bar;
  _captions.push_back(
      _add_info_label(info, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE));
  _score_label = _add_info_label(info, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _time_label = _add_info_label(info, "TimeLabel", "00:00.000", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _captions.push_back(
      _add_info_label(info, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE));
  _best_label = _add_info_label(info, "BestLabel", "0", gui_style::TITLE_FONT_SIZE);

  // The cards are the game's content: pausable like the game.
  _card_container = add_new_child<engine::GridContainer>("CardContainer");
  _card_container->set_process_mode(engine::ProcessMode::kPausable);
  _card_container->add_theme_constant_override("h_separation", SPACING);
  _card_container->add_theme_constant_override("v_separation", SPACING);
  _game->_card_container = _card_container;

  _mc_config_overlay = add_new_child<MCConfigOverlay>();
  _config_overlay = _mc_config_overlay;
  _mc_endgame_overlay = add_new_child<MCEndGameOverlay>();
  _endgame_overlay = _mc_endgame_overlay;
}

// _on_starting is a coroutine that uses this object, so pending tasks are cancelled here, while
// this class's members still exist.
GMemoryCardPage::~GMemoryCardPage() {
  cancel_tasks();
}

void GMemoryCardPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this,
                               [this](int64_t s) { _score_label->set_text(std::to_string(s)); });
  _game->highscore_updated.connect(this,
                                   [this](int64_t s) { _best_label->set_text(std::to_string(s)); });
  // The time is refreshed on each state change, before processing is switched, so the label shows
  // the final time after the last frame of a game.
  _game->state_changed.connect(this, [this](Game::State, Game::State to) {
    _show_time();
    // The clock is shown every frame only while it runs.
    set_process(to == Game::State::STARTED);
  });
}

void GMemoryCardPage::_process(double) {
  if (_game && _game->state() == Game::State::STARTED) _show_time();
}

void GMemoryCardPage::_show_time() {
  _time_label->set_text(engine::format_time_mm_ss_sss(_game->elapsed_time));
}

// Takes the largest whole-pixel square card that fits both ways; size must be at least 1. On a 720
// by 1280 screen with size 6 the gaps take 30, width allows 107 and height 167, so cards are 107.
// The grid is then 672 wide, placed at x = 24, and y = 200 + 180 = 380. The maximum with 0 keeps
// the grid from sliding up under the info bar when there is no spare height.
void GMemoryCardPage::_fit_grid(int size) {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Vector2 screen = vp ? vp->get_visible_rect().size : engine::Vector2{720, 1280};
  const float top = kInfoTop + kInfoHeight + 24;
  const float gaps = float((size - 1) * SPACING);
  const float by_width = (screen.x - 2 * kSide - gaps) / float(size);
  const float by_height = (screen.y - top - kBottom - gaps) / float(size);
  _game->card_size = std::floor(std::min(by_width, by_height));
  const float total = _game->card_size * float(size) + gaps;
  _card_container->set_position(
      {std::floor((screen.x - total) / 2),
       top + std::max(0.0f, std::floor((screen.y - top - kBottom - total) / 2))});
}

// Without a difficulty, level 0 decides the grid. The size is set before the base is awaited, so
// it is in place when the start proceeds.
engine::Task<> GMemoryCardPage::_on_starting(Dictionary data) {
  auto difficulty = data.get("difficulty").as_object<Difficulty>();
  _fit_grid(memory_card::grid_size(difficulty ? difficulty->value : 0));
  co_await GamePage::_on_starting(data);
}

// Captions get a muted variant of the text colour so that the values stand out beside them.
void GMemoryCardPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : {_score_label, _time_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  for (engine::Label* l : _captions)
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

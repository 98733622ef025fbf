/*
 * Builds the page's child nodes in the constructor, connects the game's signals in `_ready`, and
 * then lets the game's state drive what is shown. One frame after `_ready` the space under the
 * flag icon is turned into a row limit, which both the game and the configuration panel receive.
 * Entering STARTED places the board if it was just built, renews the flags and the clock, and
 * turns on per-frame processing; every other state turns it off. The game and the page share the
 * one board, which the page creates and the game positions.
 */
#include "client/pages/home/g_minesweeper/g_minesweeper_page.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "game/g_minesweeper/ms_button.h"
#include "game/g_minesweeper/ms_rules.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;

}  // namespace

GMinesweeperPage::GMinesweeperPage() : TimedGamePage("GMinesweeperPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GMinesweeper>();

  // The texture's own size is ignored, so the custom minimum size alone gives the icon its 56 by
  // 56 box, with the picture centred in it at its own proportions. `_play_top` later measures this
  // box, so its height also affects the row limit.
  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _flag_icon = _info_bar->add_new_child<engine::TextureRect>("FlagIcon");
  _flag_icon->set_texture(ms_flag_texture());
  _flag_icon->set_ignore_texture_size(true);
  _flag_icon->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _flag_icon->set_custom_minimum_size({kInfoHeight, kInfoHeight});
  _flag_icon->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _flags_label = _add_info_label(_info_bar, "FlagsLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _add_clock(_info_bar, ":MS_BEST");

  // The board is the game's content: pausable like the game.
  _board = add_new_child<MsBoard>();
  // A provisional place at y = 120 + 56 = 176; `_place_board` moves the board once its height and
  // the screen's are known.
  _board->set_position({kSide, kInfoTop + kInfoHeight});
  _game->board = _board;
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _ms_config_overlay = add_new_child<MsConfigOverlay>();
  _config_overlay = _ms_config_overlay;
  _ms_endgame_overlay = add_new_child<MsEndGameOverlay>();
  _endgame_overlay = _ms_endgame_overlay;
}

GMinesweeperPage::~GMinesweeperPage() {
  cancel_tasks();
}

void GMinesweeperPage::_ready() {
  GamePage::_ready();
  set_process(false);
  if (!is_set_up()) return;
  _game->flagged.connect(this, [this] { _show_flags(); });
  _game->best_updated.connect(this, [this](double best) { _show_best(best); });
  _measure_async().detach();
}

// The lower edge of the flag icon in global coordinates. It is only meaningful once the icon has
// been laid out, which is why the measure waits a frame.
float GMinesweeperPage::_play_top() const {
  const engine::Rect2 r = _flag_icon->get_global_rect();
  return r.position.y + r.size.y;
}

// Started detached from `_ready`, so it resumes after that call has returned. Outside a tree it
// ends at once and the limit stays 0. Without a viewport a height of 1280 is assumed.
engine::Task<> GMinesweeperPage::_measure_async() {
  engine::SceneTree* tree = get_tree();
  if (!tree) co_return;
  co_await tree->process_frame;
  const engine::Viewport* vp = engine::Viewport::of(tree);
  const float height = vp ? vp->get_visible_rect().size.y : 1280.0f;
  _row_limit = ms_tables::row_limit(height - _play_top());
  _game->max_row_count = _row_limit;
  _ms_config_overlay->set_max_row_count(_row_limit);
  _place_board();
}

// Centres the board in the space under the icon. With a height of 1280, a top of 176 and a board
// 900 high, 1104 is usable and the board goes to 176 + 102 = 278. A board taller than the space
// gets an offset of 0, so it never rises over the info bar.
void GMinesweeperPage::_place_board() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const float height = vp ? vp->get_visible_rect().size.y : 1280.0f;
  const float top = _play_top();
  const float usable = height - top;
  _game->set_board_position(top + std::max(0.0f, (usable - _board->board_height()) / 2));
}

void GMinesweeperPage::_show_flags() {
  _flags_label->set_text(std::to_string(_game->remaining_flag_count()));
}

void GMinesweeperPage::_process(double) {
  if (_game && _game->state() == State::STARTED)
    _show_clock(_game->mode == Mode::CHALLENGE, _game->time, _game->time_limit);
}

engine::Task<> GMinesweeperPage::_on_starting(Dictionary data) {
  co_await TimedGamePage::_on_starting(data);
  _show_mode(data.get("mode").as_object<Mode>() == Mode::CHALLENGE);
}

void GMinesweeperPage::_on_game_state_changed(State from, State to) {
  TimedGamePage::_on_game_state_changed(from, to);
  // The cover is lifted on leaving STARTING for whichever state follows, so a start that does not
  // reach STARTED cannot leave it up.
  if (LoadingOverlay* loading = LoadingOverlay::instance()) {
    if (to == State::STARTING)
      loading->show();
    else if (from == State::STARTING)
      loading->hide();
  }
  if (to == State::STARTED) {
    // Only a fresh start moves the board; a return to STARTED from another state leaves it where
    // it was.
    if (from == State::STARTING) _place_board();
    _show_flags();
    _show_clock(_game->mode == Mode::CHALLENGE, _game->time, _game->time_limit);
    set_process(true);
  } else {
    set_process(false);
  }
}

void GMinesweeperPage::apply_palette(const engine::Ref<Palette>& palette) {
  TimedGamePage::apply_palette(palette);
  if (!palette) return;
  _game->apply_palette(palette);
  _flag_icon->set_self_modulate(palette->text_color);
  _flags_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

/*
 * Connects the 2048 game to its page: swipes, keys and the undo button become moves and undos, and
 * their results come back as the score shown. Each move or undo is a coroutine that counts itself
 * in _busy while it waits, which keeps undo disabled until the last one ends. Game states drive
 * the rest: CONFIGURING starts a round, from the saved game if there is one, and STARTED refreshes
 * the scores. Stopping or restarting deletes the saved game.
 */
#include "client/pages/home/g_2048/g_2048_page.h"

#include <memory>

#include "client/components/out_of_ticket_overlay.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/i18n/translation_server.h"
#include "engine/input/input_event.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/scene_registry.h"
#include "global/services/acquirables/ticket_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using engine::Dictionary;
using engine::Direction;
using engine::LayoutPreset;
using State = Game::State;

namespace {

// The board's centre sits this far below the screen's centre, leaving room for the scores.
constexpr float kBoardDrop = 40;
constexpr float kBoxWidth = 300;
constexpr float kBoxHeight = 132;
constexpr float kUndoWidth = 300;
constexpr float kUndoHeight = 96;

}  // namespace

G2048Page::G2048Page() : GamePage("G2048Page", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<G2048>();

  // Behind everything else, so the top bar and the undo button take their own taps.
  _swipe_controller = SwipeController::add_to_page(this, 1);

  const Palette defaults;
  // One style serves both score boxes; a default Palette colours it until apply_palette changes it
  // in place.
  _box_style = gui_style::rounded(Palette::modulate_against(defaults.background_color), 20, 12);

  auto* scores = add_new_child<engine::HBoxContainer>("ScoreBar");
  scores->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // Offsets count from the screen's centre. Two boxes of 300 and the gap of 24 make 624, so the
  // bar runs from -312 to 312; changing the separation means changing the 12 here to half of it.
  scores->set_offset(engine::kSideLeft, -kBoxWidth - 12);
  scores->set_offset(engine::kSideRight, kBoxWidth + 12);
  // The bar ends 40 above the board's top edge and reaches kBoxHeight further up.
  scores->set_offset(engine::kSideTop, kBoardDrop - G2048Board::SIDE / 2 - 40 - kBoxHeight);
  scores->set_offset(engine::kSideBottom, kBoardDrop - G2048Board::SIDE / 2 - 40);
  scores->set_separation(24);
  scores->set_alignment(engine::BoxAlignment::kCenter);
  scores->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Builds one score box. The panel and value label return as a pair, which std::tie unpacks into
  // members, and the caption comes back through caption_out, which must not be null.
  auto box = [&](const char* name, const char* caption_name, const char* caption,
                 const char* value_name, engine::Label** caption_out) {
    auto* panel = scores->add_new_child<engine::PanelContainer>(name);
    panel->add_theme_stylebox_override("panel", _box_style);
    panel->set_custom_minimum_size({kBoxWidth, kBoxHeight});
    panel->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    auto* column = panel->add_new_child<engine::VBoxContainer>("Column");
    column->set_alignment(engine::BoxAlignment::kCenter);
    column->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    *caption_out = column->add_new_child<engine::Label>(caption_name, caption);
    (*caption_out)->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    (*caption_out)->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    auto* value = column->add_new_child<engine::Label>(value_name, "0");
    value->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    value->add_theme_font_size_override("font_size", 52);
    return std::make_pair(panel, value);
  };
  std::tie(_score_box, _score_label) =
      box("ScoreBox", "ScoreCaption", ":SCORE", "ScoreLabel", &_score_caption);
  std::tie(_highscore_box, _highscore_label) =
      box("HighscoreBox", "HighscoreCaption", ":HIGHSCORE", "HighscoreLabel", &_highscore_caption);

  // The board is the game's content: pausable like the game.
  auto* anchor = add_new_child<engine::Control>("BoardAnchor");
  anchor->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // Equal top and bottom offsets give the anchor no height: it only marks the level of the board's
  // centre, 40 below the screen's.
  anchor->set_offset(engine::kSideTop, kBoardDrop);
  anchor->set_offset(engine::kSideBottom, kBoardDrop);
  anchor->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  anchor->set_process_mode(engine::ProcessMode::kPausable);
  _board = anchor->add_new_child<G2048Board>();
  _game->board = _board;
  // Without a RandomManager the board is left with whatever random source it already has.
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _undo_button = add_new_child<engine::Button>("UndoButton", ":UNDO");
  _undo_button->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  _undo_button->set_offset(engine::kSideLeft, -kUndoWidth / 2);
  _undo_button->set_offset(engine::kSideRight, kUndoWidth / 2);
  // Starts 48 under the board's lower edge. Like the score bar, it is derived from kBoardDrop and
  // SIDE, so a change to either moves the whole arrangement together.
  _undo_button->set_offset(engine::kSideTop, kBoardDrop + G2048Board::SIDE / 2 + 48);
  _undo_button->set_offset(engine::kSideBottom,
                           kBoardDrop + G2048Board::SIDE / 2 + 48 + kUndoHeight);
  _undo_button->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  // There is no move to undo yet; _update_undo enables the button once the game has one.
  _undo_button->set_disabled(true);

  _endgame_overlay = add_new_child<ScoreEndGameOverlay>("G2048EndGameOverlay");
}

G2048Page::~G2048Page() {
  // Moves and undos waiting on the game end before the game goes.
  cancel_tasks();
}

void G2048Page::_ready() {
  GamePage::_ready();
  // A page that is not set up gets no swipe or undo handlers.
  if (!is_set_up()) return;
  _swipe_controller->swiped.connect(this, [this](Direction d) { play(d); });
  _undo_button->pressed.connect(this, [this] { undo(); });
}

void G2048Page::_unhandled_input(engine::InputEvent& event) {
  // NONE means the event brings no move. Other directions go through play, the same way in as
  // swipes.
  const Direction d = SwipeController::take_page_key(event, _game);
  if (d != Direction::NONE) play(d);
}

void G2048Page::play(Direction direction) {
  if (!_game || direction == Direction::NONE) return;
  // Detached, so the caller does not wait, and a second move can be asked for while the first is
  // still running.
  _play_async(direction).detach();
}

engine::Task<> G2048Page::_play_async(Direction direction) {
  // A count, not a flag, because calls can overlap. Two quick swipes take it from 0 to 2; the
  // first to finish brings it to 1, and undo stays disabled until the second is done too.
  ++_busy;
  _update_undo();
  const int64_t score = co_await _game->play_async(direction);
  --_busy;
  _show_score(score);
  _update_undo();
}

void G2048Page::undo() {
  // The game is tested first, so no ticket is spent without one. The ticket goes before the game
  // is asked, so a caller other than the button should check can_undo beforehand.
  if (_game && spend_ticket()) _undo_async().detach();
}

engine::Task<> G2048Page::_undo_async() {
  ++_busy;
  // Disables the button for the length of the wait, so a second tap cannot spend another ticket on
  // the same undo.
  _update_undo();
  const int64_t score = co_await _game->undo_async();
  --_busy;
  _show_score(score);
  _update_undo();
}

void G2048Page::_update_undo() {
  if (!_undo_button) return;
  // Enabled only when nothing is waiting, the game is STARTED and it has a move to take back. The
  // null test must stay ahead of the calls on _game.
  _undo_button->set_disabled(_busy > 0 || !_game || _game->state() != State::STARTED ||
                             !_game->can_undo());
}

void G2048Page::_show_score(int64_t score) {
  if (_score_label) _score_label->set_text(std::to_string(score));
}

void G2048Page::_show_highscore() {
  if (_highscore_label && _game) _highscore_label->set_text(std::to_string(_game->highscore()));
}

void G2048Page::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (to == State::CONFIGURING) {
    // This handler is not a coroutine and cannot wait for the start, so the task runs on its own.
    _start_async().detach();
  } else if (to == State::STARTED) {
    // Runs on the way back from a pause too, which simply shows the same figures again.
    _show_score(_game->score());
    _show_highscore();
    // A new game has nothing to undo; back from the pause, undo is as it was.
    if (from == State::PAUSED)
      _update_undo();
    else
      _undo_button->set_disabled(true);
  }
}

engine::Task<> G2048Page::_start_async() {
  engine::SceneTree* tree = get_tree();
  if (!tree || !_game) co_return;
  // One frame, so the page is ready and in place before the board fills.
  co_await tree->process_frame;
  // The state may have changed during that frame, for instance if the round was given up, so it is
  // checked again before starting.
  if (_game->state() != State::CONFIGURING) co_return;
  Dictionary data;
  // With no saved game the key is left out and the round starts from an empty dictionary.
  if (engine::Ref<G2048Snapshot> saved = _game->load_saved_game()) data["snapshot"] = saved;
  co_await _game->start_async(std::move(data));
}

engine::Task<> G2048Page::_on_stopping(Dictionary data) {
  // Deleted before the base's step is awaited, so the finished round is already gone when anything
  // later looks for a saved game.
  if (_game) _game->delete_saved_game();
  _update_undo();
  co_await GamePage::_on_stopping(std::move(data));
}

engine::Task<> G2048Page::_on_restarting(Dictionary data) {
  // _start_async resumes any saved game it finds, so the abandoned round has to be removed before
  // the base carries on with the restart.
  if (_game) _game->delete_saved_game();
  co_await GamePage::_on_restarting(std::move(data));
}

void G2048Page::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  _box_style->set_bg_color(Palette::modulate_against(palette->background_color));
  // The shared style was changed in place, so each panel is asked to redraw.
  _score_box->queue_redraw();
  _highscore_box->queue_redraw();
  for (engine::Label* caption : {_score_caption, _highscore_caption})
    caption->add_theme_color_override("font_color",
                                      Palette::modulate_against(palette->text_color, 0.35f));
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _highscore_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

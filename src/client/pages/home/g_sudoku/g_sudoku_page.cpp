/*
 * Lays the page out from top to bottom and ties its controls to the game. The constructor builds
 * the parts; _ready connects the buttons and the game's signals and hands the saved position to
 * the configuration overlay. Digit presses reach the game as values or as notes, depending on the
 * notes toggle. State changes drive the rest: STARTING shows the progress bar, STARTED turns on
 * the per-frame clock, and leaving either turns its part off. The buttons share three style boxes,
 * so a palette change recolours the boxes and redraws the buttons.
 */
#include "client/pages/home/g_sudoku/g_sudoku_page.h"

#include <string>

#include "game/game_values.h"
#include "global/gui/gui_style.h"
#include "global/gui/loading_overlay.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kSide = 24;
constexpr float kInfoTop = 140;
constexpr float kInfoHeight = 56;
constexpr float kBoardTop = 240;
// The blocks are chained, so moving one shifts those below it: the pad starts at 268 + SIDE, the
// tools at 368 + SIDE and the settings at 464 + SIDE.
constexpr float kPadTop = kBoardTop + SudokuBoard::SIDE + 28;
constexpr float kPadHeight = 84;
constexpr float kToolsTop = kPadTop + kPadHeight + 16;
constexpr float kToolsHeight = 80;
constexpr float kSettingsTop = kToolsTop + kToolsHeight + 16;
constexpr float kBarWidth = 480;
constexpr float kBarHeight = 24;
// Below the cover's turning icon, which sits at the screen's centre.
constexpr float kBarDrop = 110;

// A row across the page at `top`, pausable like the game it drives.
engine::HBoxContainer* row(engine::Node* parent, const char* name, float top, float height) {
  auto* r = parent->add_new_child<engine::HBoxContainer>(name);
  r->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  r->set_offset(engine::kSideLeft, kSide);
  r->set_offset(engine::kSideRight, -kSide);
  r->set_offset(engine::kSideTop, top);
  r->set_offset(engine::kSideBottom, top + height);
  // The row is as wide as the page less its margins, so presses that miss its buttons are let
  // through.
  r->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  r->set_process_mode(engine::ProcessMode::kPausable);
  return r;
}

engine::Button* tool(engine::Node* parent, const char* name, const char* text) {
  auto* b = parent->add_new_child<engine::Button>(name, text);
  b->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  b->set_h_size_flags(engine::kSizeExpandFill);
  return b;
}

}  // namespace

GSudokuPage::GSudokuPage() : TimedGamePage("GSudokuPage", PATH) {
  game_info = find_game_info(GAME_NAME);
  // Default colours fill the boxes until apply_palette recolours them in place.
  const Palette defaults;
  _button_normal = gui_style::rounded(defaults.color_3, 16, 6);
  _button_pressed = gui_style::rounded(Palette::modulate_against(defaults.color_3), 16, 6);
  _button_on = gui_style::rounded(defaults.color_2, 16, 6);

  _game = _add_game<GSudoku>();

  // The clock at the left, the best at the right; Sudoku has no challenge, so no time bar.
  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _add_clock(_info_bar, ":SUDOKU_BEST");
  _add_info_spacer(_info_bar);
  _info_bar->move_child(_best_container, -1);

  // The board is the game's content: pausable like the game.
  _board = add_new_child<SudokuBoard>();
  _board->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
  // The anchor is the middle of the top edge, so half a side each way centres the board.
  _board->set_offset(engine::kSideLeft, -SudokuBoard::SIDE / 2);
  _board->set_offset(engine::kSideRight, SudokuBoard::SIDE / 2);
  _board->set_offset(engine::kSideTop, kBoardTop);
  _board->set_offset(engine::kSideBottom, kBoardTop + SudokuBoard::SIDE);
  _board->set_process_mode(engine::ProcessMode::kPausable);
  // The game plays on this board, and ask_hint reads the same one for its count of unsolved cells.
  _game->board = _board;
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _digit_pad = row(this, "DigitPad", kPadTop, kPadHeight);
  _digit_pad->set_separation(6);
  for (int d = 1; d <= 9; ++d) {
    auto* b =
        _digit_pad->add_new_child<engine::Button>("Digit" + std::to_string(d), std::to_string(d));
    b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
    b->set_h_size_flags(engine::kSizeExpandFill);
    _style(b);
    // Digit 1 goes to index 0 and digit 9 to index 8, the shift _ready uses again when it connects
    // them.
    _digit_buttons[size_t(d - 1)] = b;
  }

  _tools = row(this, "Tools", kToolsTop, kToolsHeight);
  _tools->set_separation(12);
  _notes_toggle = tool(_tools, "NotesToggle", ":SUDOKU_NOTES");
  _notes_toggle->set_toggle_mode(true);
  _erase_button = tool(_tools, "EraseButton", ":SUDOKU_ERASE");
  _hint_button = tool(_tools, "HintButton", ":SUDOKU_HINT");
  _undo_button = tool(_tools, "UndoButton", ":SUDOKU_DESELECT");
  for (engine::Button* b : {_notes_toggle, _erase_button, _hint_button, _undo_button}) _style(b);
  // Notes on: the toggle lights up.
  _notes_toggle->add_theme_stylebox_override("pressed", _button_on);
  // Both overrides must follow _style, which has just given the toggle the ordinary pressed box
  // for these two states.
  _notes_toggle->add_theme_stylebox_override("hover_pressed", _button_on);
  // The game is given this button itself; _ready connects no handler to it.
  _game->_undo_button = _undo_button;

  _settings = add_new_child<SudokuSettings>();
  _settings->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  _settings->set_offset(engine::kSideLeft, kSide);
  _settings->set_offset(engine::kSideRight, -kSide);
  _settings->set_offset(engine::kSideTop, kSettingsTop);
  _settings->set_offset(engine::kSideBottom, kSettingsTop + 56);

  _sudoku_config_overlay = add_new_child<SudokuConfigOverlay>();
  _config_overlay = _sudoku_config_overlay;
  _sudoku_endgame_overlay = add_new_child<SudokuEndGameOverlay>();
  _endgame_overlay = _sudoku_endgame_overlay;

  _progress_layer = add_new_child<engine::CanvasLayer>("ProgressLayer", Layers::LOADING);
  auto* holder = _progress_layer->add_new_child<engine::Control>("Holder");
  holder->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  holder->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _progress_bar = holder->add_new_child<engine::ProgressBar>("ProgressBar");
  _progress_bar->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  _progress_bar->set_offset(engine::kSideLeft, -kBarWidth / 2);
  _progress_bar->set_offset(engine::kSideRight, kBarWidth / 2);
  // Measured from the screen's centre, the bar runs from 110 to 134 below it and 240 to either
  // side.
  _progress_bar->set_offset(engine::kSideTop, kBarDrop);
  _progress_bar->set_offset(engine::kSideBottom, kBarDrop + kBarHeight);
  _progress_bar->set_show_percentage(false);
  _progress_bar->set_min(0);
  _progress_bar->set_max(1);
  // Progress arrives as a fraction from 0 to 1, so the bar must not round it to whole steps.
  _progress_bar->set_step(0);
  _progress_bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _bar_back = gui_style::rounded(Palette::modulate_towards(defaults.background_color, 0.5f),
                                 kBarHeight / 2, 0);
  _bar_fill = gui_style::rounded(defaults.color_2, kBarHeight / 2, 0);
  _progress_bar->add_theme_stylebox_override("background", _bar_back);
  _progress_bar->add_theme_stylebox_override("fill", _bar_fill);
  _progress_bar->hide();
}

GSudokuPage::~GSudokuPage() {
  cancel_tasks();
}

void GSudokuPage::_ready() {
  TimedGamePage::_ready();
  // No per-frame work until _on_game_state_changed sees STARTED.
  set_process(false);
  if (!is_set_up()) return;
  _game->best_updated.connect(this, [this](double best) { _show_best(best); });
  _game->load_progressed.connect(this, [this](double p) { _progress_bar->set_value(p); });
  // The digit is captured by value, so each button keeps its own after the loop has moved on.
  for (int d = 1; d <= 9; ++d)
    _digit_buttons[size_t(d - 1)]->pressed.connect(this, [this, d] { press_digit(d); });
  _erase_button->pressed.connect(this, [this] { _game->erase(); });
  _hint_button->pressed.connect(this, [this] { ask_hint(); });
  // The overlay starts with whatever saved position the game loads; the stopping and restarting
  // hooks later replace it with null.
  _sudoku_config_overlay->set_snapshot(_game->load_snapshot());
}

// The state is looked at before the frame's own exit step has a chance to change it.
void GSudokuPage::_exit_tree() {
  // Left while a puzzle is generated: the cover the start put up goes with the page.
  if (_game && _game->state() == State::STARTING)
    if (LoadingOverlay* loading = LoadingOverlay::instance()) loading->hide();
  TimedGamePage::_exit_tree();
}

// The toggle is read at the moment of the press, so switching it affects the next digit. With
// notes on, the digit is passed as its bit, not as the number.
void GSudokuPage::press_digit(int digit) {
  if (!_game) return;
  if (_notes_toggle->is_pressed())
    _game->toggle_note(SudokuValues::bit_of(digit));
  else
    _game->set_value(digit);
}

// The checks come before the ticket, so a press before the start or on a board with nothing left
// to solve costs nothing. When spend_ticket returns false, no hint is given.
void GSudokuPage::ask_hint() {
  if (!_game || _game->state() != State::STARTED || _board->unsolved_count() == 0) return;
  if (spend_ticket()) _game->hint();
}

// Hover shares the normal box and disabled shares the pressed one, so two boxes cover five states.
void GSudokuPage::_style(engine::Button* button) {
  button->add_theme_stylebox_override("normal", _button_normal);
  button->add_theme_stylebox_override("hover", _button_normal);
  button->add_theme_stylebox_override("pressed", _button_pressed);
  button->add_theme_stylebox_override("hover_pressed", _button_pressed);
  button->add_theme_stylebox_override("disabled", _button_pressed);
}

void GSudokuPage::_process(double) {
  if (_game && _game->state() == State::STARTED) _show_clock(false, _game->time, 0);
}

engine::Task<> GSudokuPage::_on_stopping(Dictionary data) {
  // Solved: the saved game is gone.
  _sudoku_config_overlay->set_snapshot(nullptr);
  co_await TimedGamePage::_on_stopping(std::move(data));
}

// The saved position is dropped before the frame's step is awaited, so the overlay does not hold
// it while that step runs.
engine::Task<> GSudokuPage::_on_restarting(Dictionary data) {
  _sudoku_config_overlay->set_snapshot(nullptr);
  co_await TimedGamePage::_on_restarting(std::move(data));
}

void GSudokuPage::_on_game_state_changed(State from, State to) {
  TimedGamePage::_on_game_state_changed(from, to);
  const bool starting = to == State::STARTING;
  // The bar returns to 0 just when it is about to appear. If it is already showing, the progress
  // stays: at 0.4, another STARTING leaves it at 0.4.
  if (starting && !_progress_bar->is_visible()) _progress_bar->set_value(0);
  _progress_bar->set_visible(starting);
  // Sets the clock at once instead of leaving the old time up until the next frame.
  if (to == State::STARTED) _show_clock(false, _game->time, 0);
  set_process(to == State::STARTED);
}

void GSudokuPage::apply_palette(const engine::Ref<Palette>& palette) {
  TimedGamePage::apply_palette(palette);
  if (!palette) return;
  // Changing the colours inside the shared boxes keeps the overrides valid; the redraw calls below
  // make the buttons and the bar show them.
  _button_normal->set_bg_color(palette->color_3);
  _button_pressed->set_bg_color(Palette::modulate_against(palette->color_3));
  _button_on->set_bg_color(palette->color_2);
  // The lit toggle has color_2 behind its text, so the text takes the background colour in both
  // pressed states.
  for (const char* name : {"font_pressed_color", "font_hover_pressed_color"})
    _notes_toggle->add_theme_color_override(name, palette->background_color);
  for (engine::Button* b : _digit_buttons) b->queue_redraw();
  for (engine::Button* b : {_notes_toggle, _erase_button, _hint_button, _undo_button})
    b->queue_redraw();
  _bar_back->set_bg_color(Palette::modulate_towards(palette->background_color, 0.5f));
  _bar_fill->set_bg_color(palette->color_2);
  _progress_bar->queue_redraw();
}

}  // namespace app

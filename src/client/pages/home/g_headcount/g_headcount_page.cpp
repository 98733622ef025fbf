/*
 * Builds the Headcount page and runs its answer keypad. The game's spawn_completed signal opens
 * the panel with an empty entry, the digit and backspace keys edit that entry, and confirming
 * closes the panel and passes the number to the game. A start or a revive also closes and empties
 * it. The label does not follow _entry by itself, so code that changes the entry calls _show_entry
 * afterwards.
 */
#include "client/pages/home/g_headcount/g_headcount_page.h"

#include <string>

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using State = Game::State;

namespace {

constexpr float kPanelWidth = 600;
constexpr float kPanelTop = 232;  // below the centre: under the house
constexpr float kKeyHeight = 62;

}  // namespace

GHeadcountPage::GHeadcountPage() : ScoreGamePage("GHeadcountPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GHeadcount>();
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  // The street and its people are the game's content: pausable like the game.
  _stage = add_new_child<HeadcountStage>();
  _stage->set_process_mode(engine::ProcessMode::kPausable);
  _game->stage = _stage;

  _panel_style = gui_style::rounded(engine::Color{0.2f, 0.2f, 0.2f, 1}, 24, 20);
  _key_style = gui_style::rounded(engine::Color{1, 1, 1, 1}, 16, 4);
  // Same shape as _key_style but a separate object, because apply_palette gives pressed keys
  // another colour.
  _key_pressed_style = gui_style::rounded(engine::Color{1, 1, 1, 1}, 16, 4);
  _answer_panel = add_new_child<engine::PanelContainer>("AnswerPanel");
  _answer_panel->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenter);
  _answer_panel->set_offset(engine::kSideLeft, -kPanelWidth / 2);
  _answer_panel->set_offset(engine::kSideRight, kPanelWidth / 2);
  _answer_panel->set_offset(engine::kSideTop, kPanelTop);
  // Five rows are the entry and four rows of keys: 5 * 62 + 84 makes the panel 394 high, so it
  // ends at 232 + 394 = 626 below the centre.
  _answer_panel->set_offset(engine::kSideBottom, kPanelTop + 5 * kKeyHeight + 84);
  _answer_panel->add_theme_stylebox_override("panel", _panel_style);
  _answer_panel->set_process_mode(engine::ProcessMode::kPausable);
  auto* column = _answer_panel->add_new_child<engine::VBoxContainer>("Column");
  column->add_theme_constant_override("separation", 10);
  _entry_label = column->add_new_child<engine::Label>("EntryLabel");
  _entry_label->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  _entry_label->set_custom_minimum_size({0, kKeyHeight});
  _entry_label->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE + 8);
  auto* keys = column->add_new_child<engine::GridContainer>("Keys");
  keys->set_columns(3);
  keys->add_theme_constant_override("h_separation", 10);
  keys->add_theme_constant_override("v_separation", 10);
  // Builds one key with the common size and styles. The order of the calls is the order in the
  // grid.
  auto key = [&](const std::string& name, const std::string& text) {
    auto* b = keys->add_new_child<engine::Button>(name, text);
    b->set_custom_minimum_size({0, kKeyHeight});
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
    b->add_theme_stylebox_override("normal", _key_style);
    b->add_theme_stylebox_override("hover", _key_style);
    b->add_theme_stylebox_override("pressed", _key_pressed_style);
    b->add_theme_stylebox_override("hover_pressed", _key_pressed_style);
    b->add_theme_stylebox_override("focus", gui_style::no_focus());
    // Collects the keys of every kind so that apply_palette can colour them in one loop.
    _keys.push_back(b);
    return b;
  };
  // With three columns, 1 to 9 fill the first three rows. Backspace, 0 and confirm then form the
  // last one, which is why 0 is made after backspace and not first.
  for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9})
    _digit_buttons[d] = key("Digit" + std::to_string(d), std::to_string(d));
  _backspace_button = key("BackspaceButton", "←");
  _digit_buttons[0] = key("Digit0", "0");
  _confirm_button = key("ConfirmButton", "✓");
  _answer_panel->set_visible(false);

  _headcount_config_overlay = add_new_child<HeadcountConfigOverlay>();
  _config_overlay = _headcount_config_overlay;
  _headcount_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "HeadcountEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _headcount_endgame_overlay;
}

GHeadcountPage::~GHeadcountPage() {
  cancel_tasks();
}

void GHeadcountPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](int64_t s) { show_score(double(s)); });
  _game->highscore_updated.connect(this, [this](int64_t s) { show_highscore(double(s)); });
  // The entry is emptied before the panel appears, so digits left from an earlier wave are not
  // shown.
  _game->spawn_completed.connect(this, [this] {
    _entry.clear();
    _show_entry();
    _answer_panel->set_visible(true);
  });
  // The digit is captured by value, so each button keeps its own number after the loop has moved
  // on.
  for (int d = 0; d <= 9; ++d)
    _digit_buttons[d]->pressed.connect(this, [this, d] { press_digit(d); });
  _backspace_button->pressed.connect(this, [this] { press_backspace(); });
  _confirm_button->pressed.connect(this, [this] { press_confirm(); });
  // Gives the label its "?" before anything has been typed.
  _show_entry();
}

void GHeadcountPage::press_digit(int digit) {
  // When the entry refuses the digit, the label is already right and stays as it is.
  if (_entry.append(digit)) _show_entry();
}

void GHeadcountPage::press_backspace() {
  _entry.backspace();
  _show_entry();
}

void GHeadcountPage::press_confirm() {
  // Confirming without a digit does nothing, and the panel stays open for an answer.
  if (_entry.empty()) return;
  // The value has to be read before the entry is cleared.
  const int value = _entry.value();
  _entry.clear();
  _show_entry();
  _answer_panel->set_visible(false);
  // Called last, with the panel already hidden and the entry empty, so that whatever the game sets
  // off during this call, such as opening the panel again, is not undone here.
  _game->check_response(value);
}

void GHeadcountPage::_show_entry() {
  _entry_label->set_text(_entry.empty() ? "?" : _entry.text());
}

void GHeadcountPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  // Hidden as soon as a start (or a revive) begins, while the start panel slides away.
  if (to == State::STARTING || to == State::REVIVING) {
    _answer_panel->set_visible(false);
    _entry.clear();
    _show_entry();
  }
}

void GHeadcountPage::apply_palette(const engine::Ref<Palette>& palette) {
  ScoreGamePage::apply_palette(palette);
  if (!palette) return;
  _entry_label->add_theme_color_override("font_color", palette->text_color);
  // The panel's shade is derived from the background colour, so it stands out from the page under
  // any palette.
  _panel_style->set_bg_color(Palette::modulate_against(palette->background_color, 0.12f));
  _key_style->set_bg_color(palette->color_1);
  _key_pressed_style->set_bg_color(Palette::modulate_against(palette->color_1));
  const engine::Color text = Palette::readable_against(palette->background_color, palette->color_1);
  // Each button state has its own font colour, so all five are set; a state left out would fall
  // back to the theme's colour.
  for (engine::Button* b : _keys)
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color",
                             "font_hover_pressed_color", "font_focus_color"})
      b->add_theme_color_override(name, text);
}

}  // namespace app

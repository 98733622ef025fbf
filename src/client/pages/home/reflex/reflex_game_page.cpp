/*
 * Shows a reflex game's score, record and remaining time. The constructor lays out the labels and
 * the optional bar, _attach takes over the game node, and _ready connects its signals. _attach has
 * to come before _ready, which connects nothing without a game. State changes then switch the
 * per-frame bar updates on and off.
 */
#include "client/pages/home/reflex/reflex_game_page.h"

#include <algorithm>

#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

ReflexGamePage::ReflexGamePage(std::string name, std::string scene_path,
                               const std::string& game_name, bool with_time_bar)
    : GamePage(std::move(name), std::move(scene_path)) {
  game_info = find_game_info(game_name);
  _info_bar = _add_info_bar(INFO_TOP, INFO_HEIGHT, 24);
  auto* info = _info_bar;
  _captions.push_back(
      _add_info_label(info, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE));
  _score_label = _add_info_label(info, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _captions.push_back(
      _add_info_label(info, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE));
  _best_label = _add_info_label(info, "BestLabel", "0", gui_style::TITLE_FONT_SIZE);
  // Without a bar _time_bar stays null, and every later use checks for that first.
  if (!with_time_bar) return;
  _time_bar = gui_style::place_top_centre(add_new_child<TimeBar>("TimeBar"), -BAR_WIDTH / 2,
                                          BAR_TOP, BAR_WIDTH, BAR_HEIGHT);
  _time_bar->set_show_percentage(false);
  _time_bar->set_value(0);
}

ReflexGamePage::~ReflexGamePage() {
  // Tasks are canceled while this class's members still exist; the base destructor runs only after
  // they are gone.
  cancel_tasks();
}

// The node must already be a child of the page, as move_child only reorders it. Its random stream
// is named after the game info, or after the node when there is none.
void ReflexGamePage::_attach(ReflexGame* game_node) {
  _reflex = game_node;
  game = game_node;
  game_node->game_info = game_info;
  move_child(game_node, 0);
  if (RandomManager* random = RandomManager::instance())
    game_node->set_random(
        &random->stream(game_info ? game_info->get_name() : game_node->get_name()));
}

void ReflexGamePage::_ready() {
  GamePage::_ready();
  set_process(false);
  if (!is_set_up() || !_reflex) return;
  _reflex->score_updated.connect(this,
                                 [this](int64_t s) { _score_label->set_text(std::to_string(s)); });
  _reflex->highscore_updated.connect(
      this, [this](int64_t s) { _best_label->set_text(std::to_string(s)); });
  // The signal reports only later changes, so the stored normal-mode record is read once here; a
  // missing one shows as 0.
  _best_label->set_text(std::to_string(_reflex->record.get(Mode::NORMAL->name, 0).as_int(0)));
}

bool ReflexGamePage::_takes_play_input() const {
  return _reflex && _reflex->can_process() && _reflex->state() == Game::State::STARTED;
}

void ReflexGamePage::_update_bar() {
  // The floor keeps the range above zero when wait_time is 0. With a wait_time of 2 and 0.5 left,
  // the bar is a quarter full.
  _time_bar->set_max(std::max(_reflex->wait_time, 1e-6));
  _time_bar->set_value(_reflex->time_left());
}

void ReflexGamePage::_process(double) {
  if (_reflex && _time_bar) _update_bar();
}

void ReflexGamePage::_on_game_state_changed(Game::State from, Game::State to) {
  GamePage::_on_game_state_changed(from, to);
  if (!_time_bar) return;
  set_process(to == Game::State::STARTED);
  // Also updates on leaving STARTED, so the bar shows the final time once the per-frame updates
  // stop.
  if (_reflex) _update_bar();
}

void ReflexGamePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : _captions)
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
  for (engine::Label* l : {_score_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

#include "client/pages/home/g_dino/g_dino_page.h"

#include <cmath>
#include <string>

#include "client/components/whole_number_text.h"
#include "engine/input/input_event.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using State = Game::State;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;

}  // namespace

GDinoPage::GDinoPage() : GamePage("GDinoPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = add_new_child<GDino>();
  _game->game_info = game_info;
  _game->set_process_mode(engine::ProcessMode::kPausable);
  game = _game;
  move_child(_game, 0);
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _score_caption =
      _add_info_label(_info_bar, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE);
  _score_label = _add_info_label(_info_bar, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _highscore_caption =
      _add_info_label(_info_bar, "HighscoreCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE);
  _highscore_label = _add_info_label(_info_bar, "HighscoreLabel", "0", gui_style::TITLE_FONT_SIZE);

  _input_controller = add_new_child<DinoInputController>();

  _dino_endgame_overlay = add_new_child<DinoEndGameOverlay>();
  _endgame_overlay = _dino_endgame_overlay;
}

GDinoPage::~GDinoPage() {
  cancel_tasks();
}

bool GDinoPage::_playing() const {
  return _game && _game->state() == State::STARTED;
}

void GDinoPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this,
                               [this](double s) { _score_label->set_text(whole_number_text(s)); });
  _game->highscore_updated.connect(
      this, [this](double s) { _highscore_label->set_text(whole_number_text(s)); });
  _game->character_grounded.connect(this, [this] {
    if (_input_controller->is_duck_pressed() || _down_held) _game->duck();
  });
  _input_controller->any_pressed.connect(this, [this] {
    if (_game->state() == State::CONFIGURING) _game->start_async().detach();
  });
  _input_controller->duck_started.connect(this, [this] {
    if (_playing()) _game->duck();
  });
  _input_controller->duck_ended.connect(this, [this] {
    if (_playing()) _game->run();
  });
  _input_controller->jump_pressed.connect(this, [this] {
    if (_playing()) _game->jump();
  });
}

void GDinoPage::_unhandled_input(engine::InputEvent& event) {
  const auto* key = event.as<engine::InputEventKey>();
  if (!key || key->is_echo()) return;
  if (key->is_key("Down")) _down_held = key->pressed;
  if (!_playing()) return;
  if (key->is_key("Up") && key->pressed) {
    event.set_handled();
    _game->jump();
  } else if (key->is_key("Down")) {
    event.set_handled();
    if (key->pressed)
      _game->duck();
    else
      _game->run();
  }
}

void GDinoPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  _game->apply_palette(palette);
  _input_controller->apply_palette(palette);
  for (engine::Label* l : {_score_label, _highscore_label})
    l->add_theme_color_override("font_color", palette->text_color);
  for (engine::Label* l : {_score_caption, _highscore_caption})
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

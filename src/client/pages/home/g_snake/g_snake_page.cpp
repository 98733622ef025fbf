/*
 * Builds the Snake screen and turns swipes, arrow buttons and keys into calls of the game's
 * rotate. The constructor creates the board, snake and controls and shares their pointers with the
 * game; _ready connects the signals and reads the controls setting. That setting decides whether
 * the buttons or the swipe area are visible, and the page follows its changes until _exit_tree
 * disconnects it.
 */
#include "client/pages/home/g_snake/g_snake_page.h"

#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Direction;
using engine::LayoutPreset;

namespace {

constexpr float kSide = 24;
constexpr float kInfoTop = 108;
constexpr float kInfoHeight = 56;
// 108 + 56 + 8 = 172, which leaves 8 pixels between the info bar and the board.
constexpr float kBoardTop = kInfoTop + kInfoHeight + 8;
constexpr float kButtonsHeight = 112;
constexpr float kButtonsBottom = 12;

// An arrow pointing right, white for the palette; each button turns it its way.
constexpr const char* kArrowSvg[4] = {
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M16 4 6 12l10 8z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M8 4l10 8-10 8z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M4 16l8-10 8 10z"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M4 8l8 10 8-10z"/></svg>)",
};
// Shares its index with kArrowSvg, kButtonNames and _buttons: 0 left, 1 right, 2 up, 3 down. A
// change of order in one must be made in all of them; the order on screen is set by kButtonOrder
// alone.
constexpr Direction kButtonDirections[4] = {Direction::LEFT, Direction::RIGHT, Direction::UP,
                                            Direction::DOWN};
constexpr const char* kButtonNames[4] = {"LeftButton", "RightButton", "UpButton", "DownButton"};
// Laid out left to right as a player's thumbs expect: left, up, down, right.
constexpr int kButtonOrder[4] = {0, 2, 3, 1};

}  // namespace

GSnakePage::GSnakePage() : GamePage("GSnakePage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GSnake>();

  // Behind everything else, so the top bar and the buttons take their own taps.
  _swipe_controller = SwipeController::add_to_page(this, 1);

  engine::HBoxContainer* bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _score_caption = _add_info_label(bar, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE);
  _score_label = _add_info_label(bar, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(bar);
  _best_caption = _add_info_label(bar, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE);
  _best_label = _add_info_label(bar, "BestLabel", "0", gui_style::TITLE_FONT_SIZE);

  // The board is the game's content: pausable like the game.
  auto* anchor = add_new_child<engine::Control>("BoardAnchor");
  anchor->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
  // Equal top and bottom offsets give the anchor no height and put it level with the board's
  // middle, half a board below kBoardTop.
  anchor->set_offset(engine::kSideTop, kBoardTop + SnakeBoard::HEIGHT / 2);
  anchor->set_offset(engine::kSideBottom, kBoardTop + SnakeBoard::HEIGHT / 2);
  // The anchor lies above the swipe area and must not take the touches meant for it.
  anchor->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  anchor->set_process_mode(engine::ProcessMode::kPausable);
  _board = anchor->add_new_child<SnakeBoard>();
  _snake = _board->add_new_child<Snake>();
  // Board and game must point to the same snake, so a replacement has to be set in both places.
  _board->snake = _snake;
  _game->_board = _board;
  _game->_snake = _snake;
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _button_container = add_new_child<engine::HBoxContainer>("ButtonContainer");
  _button_container->set_anchors_and_offsets_preset(LayoutPreset::kBottomWide);
  _button_container->set_offset(engine::kSideLeft, kSide);
  _button_container->set_offset(engine::kSideRight, -kSide);
  // The row reaches from 124 to 12 pixels above the bottom edge.
  _button_container->set_offset(engine::kSideTop, -kButtonsBottom - kButtonsHeight);
  _button_container->set_offset(engine::kSideBottom, -kButtonsBottom);
  _button_container->set_separation(16);
  _button_container->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _button_container->set_process_mode(engine::ProcessMode::kPausable);
  for (int i : kButtonOrder) {
    auto* b = _button_container->add_new_child<engine::Button>(kButtonNames[i]);
    b->set_icon(engine::Texture::from_svg_text(kArrowSvg[i], 72, 72));
    b->set_icon_alignment(engine::HorizontalAlignment::kCenter);
    b->set_h_size_flags(engine::kSizeExpandFill);
    b->set_custom_minimum_size({0, kButtonsHeight});
    // Stored by direction index and not by place in the row: the second button laid out is
    // "UpButton" with i = 2 and goes to slot 2, where _ready pairs it with Direction::UP.
    _buttons[size_t(i)] = b;
  }
  // Stays hidden until _ready has read the controls setting.
  _button_container->hide();

  _snake_config_overlay = add_new_child<GSnakeConfigOverlay>();
  _config_overlay = _snake_config_overlay;
  _snake_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "GSnakeEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _snake_endgame_overlay;
}

GSnakePage::~GSnakePage() {
  // Cancelled before this class's members are destroyed, since running tasks may still use them.
  cancel_tasks();
}

void GSnakePage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(
      this, [this](int64_t score) { _score_label->set_text(std::to_string(score)); });
  _game->highscore_updated.connect(
      this, [this](int64_t best) { _best_label->set_text(std::to_string(best)); });
  _swipe_controller->swiped.connect(this, [this](Direction d) { _game->rotate(d); });
  for (int i = 0; i < 4; ++i) {
    // Copied for each pass, so every button's handler keeps its own direction after the loop has
    // ended.
    const Direction d = kButtonDirections[i];
    _buttons[size_t(i)]->pressed.connect(this, [this, d] { _game->rotate(d); });
  }
  AppSettingsManager* settings = AppSettingsManager::instance();
  _setting = settings ? settings->get_setting(SnakeSettings::SECTION, SnakeSettings::KEY) : nullptr;
  if (_setting) {
    // The signal reports later changes only, so the stored value is applied once by hand. A
    // missing setting, or a value that is not a bool, means swipes.
    _set_button_mode(_setting->get_value().as_bool(false));
    _connection = _setting->updated.connect(
        this, [this](const engine::Variant& v) { _set_button_mode(v.as_bool(false)); });
  } else {
    _set_button_mode(false);
  }
}

void GSnakePage::_exit_tree() {
  // The setting comes from the manager, so it is touched only while the manager still exists.
  // Clearing the pointer and the connection afterwards makes a second exit harmless.
  if (_setting && _connection && AppSettingsManager::instance())
    _setting->updated.disconnect(_connection);
  _setting = nullptr;
  _connection = 0;
  GamePage::_exit_tree();
}

// Shows one of the two controls and hides the other, so they never compete for the same touch.
// Keys do not pass through here and work in both modes.
void GSnakePage::_set_button_mode(bool on) {
  _button_mode = on;
  _button_container->set_visible(on);
  _swipe_controller->set_visible(!on);
}

void GSnakePage::_unhandled_input(engine::InputEvent& event) {
  // NONE means the event gave no direction, and the snake then keeps its course.
  const Direction d = SwipeController::take_page_key(event, _game);
  if (d != Direction::NONE) _game->rotate(d);
}

void GSnakePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  // The captions get a shade derived from the text colour, so that the numbers beside them stand
  // out.
  for (engine::Label* caption : {_score_caption, _best_caption})
    caption->add_theme_color_override("font_color",
                                      Palette::modulate_against(palette->text_color, 0.35f));
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _best_label->add_theme_color_override("font_color", palette->text_color);
}

}  // namespace app

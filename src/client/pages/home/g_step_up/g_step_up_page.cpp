/*
 * Builds the two step buttons and sends their presses, like the arrow keys, to the game's advance
 * with LEFT or RIGHT. The constructor creates the buttons under the game, _ready connects them,
 * and _input covers the keys while the frame takes play input.
 */
#include "client/pages/home/g_step_up/g_step_up_page.h"

#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"

namespace app {

namespace {

constexpr float kButtonHeight = 200;
constexpr float kButtonBottom = 40;
constexpr float kButtonWidth = 320;
constexpr float kButtonGap = 24;

// The polyline bends at x 12 for left and x 52 for right, mirror images in a 64-wide box. The
// stroke is white, and apply_palette sets the icon colour shown.
std::shared_ptr<engine::Texture> arrow_icon(bool left) {
  const char* points = left ? "44,8 12,32 44,56" : "20,8 52,32 20,56";
  return engine::Texture::from_svg_text(
      std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                  "<polyline points=\"") +
          points +
          "\" fill=\"none\" stroke=\"#fff\" stroke-width=\"8\" stroke-linecap=\"round\" "
          "stroke-linejoin=\"round\"/></svg>",
      64, 64);
}

// A step button along the bottom of the screen; play input, so it pauses with the game.
engine::Button* step_button(engine::Node* parent, const char* name, bool left) {
  auto* b = parent->add_new_child<engine::Button>(name);
  b->set_anchors_and_offsets_preset(engine::LayoutPreset::kCenterBottom);
  // Offsets count from the bottom centre: the left button spans -332 to -12 and the right one 12
  // to 332, which leaves the gap of 24 between them.
  const float x = left ? -kButtonGap / 2 - kButtonWidth : kButtonGap / 2;
  b->set_offset(engine::kSideLeft, x);
  b->set_offset(engine::kSideRight, x + kButtonWidth);
  // Negative is upwards from the bottom edge, so the button runs from -240 to -40.
  b->set_offset(engine::kSideTop, -kButtonBottom - kButtonHeight);
  b->set_offset(engine::kSideBottom, -kButtonBottom);
  b->set_icon(arrow_icon(left));
  b->set_icon_alignment(engine::HorizontalAlignment::kCenter);
  b->set_action_mode(engine::BaseButton::ActionMode::kPress);
  b->add_theme_stylebox_override("focus", gui_style::no_focus());
  b->play_click = false;  // a step request plays its own sound
  return b;
}

}  // namespace

GStepUpPage::GStepUpPage() : ReflexGamePage("GStepUpPage", PATH, GAME_NAME) {
  _game = add_new_child<GStepUp>();
  _attach(_game);
  _left_button = step_button(_game, "LeftButton", true);
  _right_button = step_button(_game, "RightButton", false);
  _su_config_overlay = add_new_child<SuConfigOverlay>();
  _config_overlay = _su_config_overlay;
  _su_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "SuEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _su_endgame_overlay;
}

GStepUpPage::~GStepUpPage() {
  cancel_tasks();
}

void GStepUpPage::_ready() {
  ReflexGamePage::_ready();
  // A page that is not set up gets no connections.
  if (!is_set_up()) return;
  _left_button->pressed.connect(this, [this] { _game->advance(SuRules::LEFT); });
  _right_button->pressed.connect(this, [this] { _game->advance(SuRules::RIGHT); });
}

void GStepUpPage::_input(engine::InputEvent& event) {
  if (!_takes_play_input() || !event.is_pressed()) return;
  const auto* key = event.as<engine::InputEventKey>();
  // A held key repeats as echoes; dropping them makes one press one step.
  if (!key || key->echo) return;
  if (key->is_key("Left")) {
    // Marked handled for the two arrows alone, so other keys travel on to whoever wants them.
    event.set_handled();
    _game->advance(SuRules::LEFT);
  } else if (key->is_key("Right")) {
    event.set_handled();
    _game->advance(SuRules::RIGHT);
  }
}

void GStepUpPage::apply_palette(const engine::Ref<Palette>& palette) {
  // The frame colours its own parts first; the arrows then take the text colour, unless there is
  // no palette.
  ReflexGamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Button* b : {_left_button, _right_button})
    b->add_theme_color_override("icon_normal_color", palette->text_color);
}

}  // namespace app

/*
 * Wires the Arrow game to its board, labels, hint button and two panels. The constructor builds
 * the nodes and hands the board and a random stream to the game; _ready then places the board,
 * connects the signals and offers the saved game. From there state changes drive the page:
 * entering STARTED fills the labels and turns on the per-frame clock, any other state turns the
 * clock off, and the hint button is updated either way. A hint runs as a detached task, and
 * _hint_pending keeps a second one from starting meanwhile.
 */
#include "client/pages/home/g_arrow/g_arrow_page.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "engine/testing/scenario_runner.h"
#include "engine/util/time_text.h"
#include "game/g_arrow/arrow_piece.h"
#include "global/gui/gui_style.h"
#include "global/services/ad/ad_manager.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/toast_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kGap = 20;
constexpr float kHintWidth = 320;
constexpr float kHintHeight = 88;
constexpr float kHintBottom = 40;

engine::Label* label(engine::Node* parent, const char* name, const char* text, int size) {
  auto* l = parent->add_new_child<engine::Label>(name, text);
  l->add_theme_font_size_override("font_size", size);
  l->set_vertical_alignment(engine::VerticalAlignment::kCenter);
  l->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  return l;
}

// A tap on a piece by its path lands on its head cell: the middle of a bent piece's box may lie
// on no cell of it. Registered before the built-in providers, which are asked after it.
const bool kPieceRectRegistered = [] {
  engine::testing::ScenarioRunner::add_rect_provider(
      [](engine::Node* n) -> std::optional<engine::Rect2> {
        auto* piece = dynamic_cast<ArrowPiece*>(n);
        if (!piece) return std::nullopt;
        const engine::Rect2 r = piece->head_rect();
        // The head's box is in the piece's own coordinates, so two opposite corners are carried
        // over to the canvas. Two corners are enough as long as the piece is not rotated.
        const engine::Transform2D t = piece->get_global_transform_with_canvas();
        const engine::Vector2 a = t.xform(r.position), b = t.xform(r.end());
        return engine::Rect2(a, b - a);
      });
  // The value itself carries nothing: initialising the constant is what runs the registration,
  // before any page is built.
  return true;
}();

}  // namespace

GArrowPage::GArrowPage() : GamePage("GArrowPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GArrow>();

  // The board is the game's content: pausable like the game; pieces leaving the grid are cut.
  // It comes before the information bar, so the clock, which changes every frame, is drawn
  // after the pieces and the unchanged pieces are kept as one picture.
  _board = add_new_child<ArrowBoard>();
  _board->set_clip_contents(true);
  _game->board = _board;
  // Board and game ask for the stream under the same name, so the order in which they draw from it
  // is part of what a given seed produces.
  if (RandomManager* random = RandomManager::instance()) {
    _board->set_random(&random->stream(GAME_NAME));
    _game->shuffle_random = &random->stream(GAME_NAME);
  }

  _info_bar = add_new_child<engine::HBoxContainer>("InfoBar");
  _info_bar->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  _info_bar->set_offset(engine::kSideLeft, kSide);
  _info_bar->set_offset(engine::kSideRight, -kSide);
  _info_bar->set_offset(engine::kSideTop, kInfoTop);
  _info_bar->set_offset(engine::kSideBottom, kInfoTop + kInfoHeight);
  _info_bar->set_separation(12);
  _info_bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _moves_caption = label(_info_bar, "MovesCaption", ":G_ARROW_MOVES", gui_style::CAPTION_FONT_SIZE);
  _moves_label = label(_info_bar, "MovesLabel", "0", gui_style::TITLE_FONT_SIZE);
  auto* spacer = _info_bar->add_new_child<engine::Control>("Spacer");
  spacer->set_h_size_flags(engine::kSizeExpandFill);
  spacer->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _time_label = label(_info_bar, "TimeLabel", "00:00.000", gui_style::TITLE_FONT_SIZE);

  _hint_button = add_new_child<engine::Button>("HintButton", ":G_ARROW_HINT");
  _hint_button->set_anchors_and_offsets_preset(LayoutPreset::kCenterBottom);
  _hint_button->set_offset(engine::kSideLeft, -kHintWidth / 2);
  _hint_button->set_offset(engine::kSideRight, kHintWidth / 2);
  _hint_button->set_offset(engine::kSideTop, -kHintBottom - kHintHeight);
  _hint_button->set_offset(engine::kSideBottom, -kHintBottom);
  _hint_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _hint_button->set_disabled(true);

  _arrow_config_overlay = add_new_child<ArrowConfigOverlay>();
  _config_overlay = _arrow_config_overlay;
  _arrow_endgame_overlay = add_new_child<ArrowEndGameOverlay>();
  _endgame_overlay = _arrow_endgame_overlay;
}

GArrowPage::~GArrowPage() {
  // A hint task may still be waiting for its video and would resume into this page's members, so
  // tasks are cancelled while those still exist.
  cancel_tasks();
}

void GArrowPage::_ready() {
  GamePage::_ready();
  // The clock needs no frames until a game runs; _on_game_state_changed switches processing on.
  set_process(false);
  if (!is_set_up()) return;
  _place_board();
  _game->moves_updated.connect(
      this, [this](int64_t moves) { _moves_label->set_text(std::to_string(moves)); });
  _hint_button->pressed.connect(this, [this] { request_hint(); });
  _arrow_config_overlay->set_snapshot(_game->load_snapshot());
}

void GArrowPage::_place_board() {
  // Between the information bar and the hint button, as wide as the width rule allows.
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Vector2 screen = vp ? vp->get_visible_rect().size : engine::Viewport::kDesignSize;
  // On a screen 1280 high, top is 120 + 56 + 20 = 196 and bottom is 1280 - 40 - 88 - 20 = 1132,
  // which leaves the board 936 and puts its centre at y = 664.
  const float top = kInfoTop + kInfoHeight + kGap;
  const float bottom = screen.y - kHintBottom - kHintHeight - kGap;
  // A screen too low for both bars would give a negative height, hence the floor at 0.
  _board->max_height = std::max(bottom - top, 0.0f);
  const engine::Vector2 centre(screen.x / 2, (top + bottom) / 2);
  _board->set_position(centre - _board->get_size() * 0.5f);
}

void GArrowPage::_show_time() {
  _time_label->set_text(engine::format_time_mm_ss_sss(_game->time));
}

void GArrowPage::_process(double) {
  if (_game && _game->state() == State::STARTED) _show_time();
}

void GArrowPage::_update_hint_button() {
  // Follows the same three conditions as request_hint, so call this whenever the game state or
  // _hint_pending changes; otherwise the button shows a stale state.
  _hint_button->set_disabled(!_game || _game->state() != State::STARTED || _hint_pending);
}

void GArrowPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  set_process(to == State::STARTED);
  if (to == State::STARTED) {
    // moves_updated reports later changes only to the label, so the current count is read here; a
    // resumed puzzle may start with moves already made.
    _moves_label->set_text(std::to_string(_game->moves));
    _show_time();
  }
  _update_hint_button();
}

engine::Task<> GArrowPage::_on_restarting(Dictionary data) {
  // The offer is withdrawn before the base restarts, so the configuration panel no longer holds
  // the snapshot read in _ready.
  _arrow_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void GArrowPage::request_hint() {
  // The disabled button is not the sole guard: this method is public, so it checks for itself.
  if (_hint_pending || !_game || _game->state() != State::STARTED) return;
  _hint_async().detach();
}

engine::Task<> GArrowPage::_hint_async() {
  // Set before the first co_await, so a second request made while the video plays is refused.
  _hint_pending = true;
  _update_hint_button();
  bool verified = false;
  // Without an ad manager verified stays false, and the player gets the same failure toast as
  // after an unfinished video.
  if (AdManager* ads = AdManager::instance()) verified = co_await ads->show_reward_video_async();
  if (!verified) {
    if (ToastManager* toasts = ToastManager::instance()) toasts->make_toast(":AD_FAILED");
  } else if (_game->state() == State::STARTED) {
    _game->show_hint();
  }
  // Every outcome comes through here, so the button can return after a failed video as well as
  // after a hint.
  _hint_pending = false;
  _update_hint_button();
}

void GArrowPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : {_moves_label, _time_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _moves_caption->add_theme_color_override("font_color",
                                           Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

/*
 * Builds the Gomoku page and runs its thinking spinner. The constructor creates the game, the
 * board with its winner line, the spinner and the two panels, and links the game to the nodes it
 * draws on. After _ready, each player switch decides whether the spinner shows, and stopping or
 * restarting turns it off. Visibility and frame processing are switched together in _set_thinking.
 */
#include "client/pages/home/g_gomoku/g_gomoku_page.h"

#include <cmath>

#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;

namespace {

constexpr float kSpinnerSize = 56;
// A three-quarter ring, white for the palette to tint.
constexpr const char* kSpinnerSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#fff" stroke-width="3" stroke-linecap="round" d="M12 3a9 9 0 1 1-9 9"/></svg>)";

}  // namespace

GGomokuPage::GGomokuPage() : DuoGamePage("GGomokuPage", PATH, GomokuBoard::HEIGHT) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GGomoku>();

  _board = _board_anchor->add_new_child<GomokuBoard>();
  // Moving the board back by half its size centres it on the anchor's origin.
  _board->set_position({-GomokuBoard::WIDTH / 2, -GomokuBoard::HEIGHT / 2});
  _winner_line = _board_anchor->add_new_child<WinnerLine>();
  _game->_board = _board;
  _game->_winner_line = _winner_line;
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  _thinking_rect = add_new_child<engine::Control>("ThinkingRect");
  _thinking_rect->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
  // The offsets count from the top centre, so the spinner starts 24 past the indicator's right
  // edge.
  const float left = INDICATOR_SIZE / 2 + 24;
  // Centres the spinner on the indicator's height: an indicator 96 high would put it (96 - 56) / 2
  // = 20 below the indicator's top.
  const float top = INDICATOR_TOP + (INDICATOR_SIZE - kSpinnerSize) / 2;
  _thinking_rect->set_offset(engine::kSideLeft, left);
  _thinking_rect->set_offset(engine::kSideRight, left + kSpinnerSize);
  _thinking_rect->set_offset(engine::kSideTop, top);
  _thinking_rect->set_offset(engine::kSideBottom, top + kSpinnerSize);
  _thinking_rect->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // The spinner stands still while the game is paused.
  _thinking_rect->set_process_mode(engine::ProcessMode::kPausable);
  _loading_icon = _thinking_rect->add_new_child<engine::TextureRect>("LoadingIcon");
  _loading_icon->set_texture(engine::Texture::from_svg_text(kSpinnerSvg, 112, 112));
  _loading_icon->set_ignore_texture_size(true);
  _loading_icon->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _loading_icon->set_size({kSpinnerSize, kSpinnerSize});
  // With the pivot in the middle the ring turns in place; otherwise it would swing around its
  // corner.
  _loading_icon->set_pivot_offset({kSpinnerSize / 2, kSpinnerSize / 2});
  _loading_icon->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _thinking_rect->hide();

  _gomoku_config_overlay = add_new_child<GomokuConfigOverlay>();
  // The base works through its own panel pointers, so each panel is stored there as well as under
  // its own type.
  _config_overlay = _gomoku_config_overlay;
  _gomoku_endgame_overlay = add_new_child<GomokuEndGameOverlay>();
  _endgame_overlay = _gomoku_endgame_overlay;
}

GGomokuPage::~GGomokuPage() {
  cancel_tasks();
}

void GGomokuPage::_ready() {
  DuoGamePage::_ready();
  // No frame work is done until _set_thinking(true) turns processing on.
  set_process(false);
  if (!is_set_up()) return;
  _game->player_switched.connect(this, [this](int seat) { _on_player_switched(seat); });
}

void GGomokuPage::_set_thinking(bool on) {
  _thinking_rect->set_visible(on);
  set_process(on);
}

void GGomokuPage::_process(double delta) {
  if (!_thinking_rect->is_visible() || !_thinking_rect->can_process()) return;
  // At SPIN_SPEED 1.0 a delta of 0.25 adds a quarter turn, about 1.57 radians. The fmod keeps the
  // angle under one full turn, so the float does not lose precision as it grows.
  const double turn = 2 * M_PI * SPIN_SPEED * delta;
  _loading_icon->set_rotation(float(std::fmod(_loading_icon->get_rotation() + turn, 2 * M_PI)));
}

bool GGomokuPage::_undo_game() {
  return _game && _game->undo();
}

void GGomokuPage::_on_player_switched(int seat) {
  DuoGamePage::_on_player_switched(seat);
  // A round between two people never shows the spinner, whichever seat is to move.
  _set_thinking(_game->is_pve() && seat == _game->bot_player());
}

engine::Task<> GGomokuPage::_on_stopping(Dictionary data) {
  // The data is moved into the base's task and must not be read afterwards. The spinner goes off
  // only once that task has finished.
  co_await DuoGamePage::_on_stopping(std::move(data));
  _set_thinking(false);
}

engine::Task<> GGomokuPage::_on_restarting(Dictionary data) {
  co_await DuoGamePage::_on_restarting(std::move(data));
  _set_thinking(false);
}

void GGomokuPage::apply_palette(const engine::Ref<Palette>& palette) {
  DuoGamePage::apply_palette(palette);
  if (!palette) return;
  // The ring is drawn in white, so modulating it gives exactly the text colour.
  _loading_icon->set_self_modulate(palette->text_color);
  _game->apply_palette(palette);
}

}  // namespace app

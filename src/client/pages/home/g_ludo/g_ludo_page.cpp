/*
 * Creates the board, four dice and ribbon and hands them to the game, which keeps plain pointers
 * to them. _ready connects the finish button, passes the saved game to the configuration panel and
 * places everything by screen and board size. The finish button appears only after a human player
 * has completed, and a new start hides it again.
 */
#include "client/pages/home/g_ludo/g_ludo_page.h"

#include "client/pages/home/g_ludo/ludo_serializer.h"
#include "engine/core/log.h"
#include "engine/scene2d/viewport.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Vector2;

namespace {
constexpr float kDieGap = 18;
constexpr float kFinishHeight = 88;
constexpr float kFinishWidth = 300;
}  // namespace

GLudoPage::GLudoPage() : GamePage("GLudoPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GLudo>();
  // Set here so that it is in place when _ready asks the game for its saved snapshot.
  _game->_serializer = std::make_unique<LudoSerializer>();

  // The board and the dice are the game's content: pausable like the game.
  _board = add_new_child<LudoBoard>();
  _game->_board = _board;
  for (int s = 0; s < 4; ++s) {
    // Names count from 1 and the second argument is a single bit per seat: seat 0 is "P1Dice" with
    // 1, seat 3 is "P4Dice" with 8.
    _dice[size_t(s)] = add_new_child<DiceRoller>(engine::format("P%dDice", s + 1), 1 << s);
    _dice[size_t(s)]->set_process_mode(engine::ProcessMode::kPausable);
    _game->_dice[size_t(s)] = _dice[size_t(s)];
  }
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));
  _ribbon = add_new_child<Ribbon>();
  _game->_ribbon = _ribbon;

  _finish_button = add_new_child<engine::Button>("FinishButton", ":G_LUDO_FINISH");
  _finish_button->set_visible(false);

  _ludo_config_overlay = add_new_child<LudoConfigOverlay>();
  _config_overlay = _ludo_config_overlay;
  _ludo_endgame_overlay = add_new_child<LudoEndGameOverlay>();
  _endgame_overlay = _ludo_endgame_overlay;
}

GLudoPage::~GLudoPage() {
  cancel_tasks();
}

void GLudoPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->human_player_completed.connect(this, [this](int) { _finish_button->set_visible(true); });
  _finish_button->pressed.connect(this, [this] { _game->finish(); });
  _ludo_config_overlay->set_snapshot(_game->load_snapshot());
  _place();
}

void GLudoPage::_place() {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  // Without a viewport the design size stands in, so the layout still has a screen to work with.
  const Vector2 screen = vp ? vp->get_visible_rect().size : engine::Viewport::kDesignSize;
  const Vector2 board = _board->get_size();
  const float die = DiceRoller::SIZE;
  // Dice above and below the board, the finish button under the lower dice.
  const float block = die + kDieGap + board.y + kDieGap + die + 24 + kFinishHeight;
  // Centres the block in the space below the top 110, but never starts above 130. On a height of
  // 1280 a block of 900 starts at 110 + 270 / 2 = 245; one of 1200 would start at 95 and is moved
  // to 130.
  const float top = std::max(130.0f, 110 + (screen.y - 110 - block) / 2);
  const float left = (screen.x - board.x) / 2;
  const float board_top = top + die + kDieGap;
  _board->set_position({left, board_top});
  const float below = board_top + board.y + kDieGap;
  // Clockwise from the upper left, in seat order, each die set 12 in from the board's side.
  const Vector2 at[4] = {{left + 12, top},
                         {left + board.x - die - 12, top},
                         {left + board.x - die - 12, below},
                         {left + 12, below}};
  for (int s = 0; s < 4; ++s) _dice[size_t(s)]->set_position(at[s]);
  _finish_button->set_position({(screen.x - kFinishWidth) / 2, below + die + 24});
  _finish_button->set_size({kFinishWidth, kFinishHeight});
}

engine::Task<> GLudoPage::_on_starting(engine::Dictionary) {
  _finish_button->set_visible(false);
  // The game starts while the panel slides out.
  if (_config_overlay) _config_overlay->transit_out_async().detach();
  // Nothing is awaited here, so the start does not wait for the panel; this statement makes the
  // function a coroutine.
  co_return;
}

engine::Task<> GLudoPage::_on_restarting(engine::Dictionary data) {
  // The restart has deleted the saved game.
  _ludo_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

}  // namespace app

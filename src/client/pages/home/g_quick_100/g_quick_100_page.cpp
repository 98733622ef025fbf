/*
 * Sets up the timed game with a play area for its bubbles and keeps the clock up to date while it
 * runs. The play area is sized three times over: in the constructor, in `_ready` and at each
 * start, so the game gets a usable area early and a current one when it begins. Processing is on
 * only in the STARTED state.
 */
#include "client/pages/home/g_quick_100/g_quick_100_page.h"

#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using State = Game::State;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kGap = 16;
constexpr float kBottom = 32;

}  // namespace

GQuick100Page::GQuick100Page() : TimedGamePage("GQuick100Page", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GQuick100>();

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _add_info_spacer(_info_bar);
  _add_clock(_info_bar, ":Q100_BEST");
  _add_info_spacer(_info_bar);

  // The bubbles are the game's content: pausable like the game, their tweens with them.
  _play_area = add_new_child<engine::Control>("PlayArea");
  _play_area->set_process_mode(engine::ProcessMode::kPausable);
  _play_area->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Placed low in the child order, so the info bar and the overlays added later lie above the
  // bubbles.
  move_child(_play_area, 1);
  _game->play_area = _play_area;
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));
  _fit_play_area();

  _q100_config_overlay = add_new_child<Q100ConfigOverlay>();
  _config_overlay = _q100_config_overlay;
  _q100_endgame_overlay = add_new_child<Q100EndGameOverlay>();
  _endgame_overlay = _q100_endgame_overlay;
}

GQuick100Page::~GQuick100Page() {
  cancel_tasks();
}

void GQuick100Page::_ready() {
  GamePage::_ready();
  set_process(false);
  if (!is_set_up()) return;
  _game->best_updated.connect(this, [this](double best) { _show_best(best); });
  _fit_play_area();
}

// Outside a tree, as in the constructor, a screen of 720 by 1280 is assumed. The top is then 120 +
// 56 + 16 = 192, and the area measures 672 by 1056 once the side margins and the 32 at the bottom
// are taken off.
void GQuick100Page::_fit_play_area() {
  const engine::Viewport* vp = get_tree() ? engine::Viewport::of(get_tree()) : nullptr;
  const engine::Vector2 screen = vp ? vp->get_visible_rect().size : engine::Vector2{720, 1280};
  const float top = kInfoTop + kInfoHeight + kGap;
  _play_area->set_position({kSide, top});
  _play_area->set_size({screen.x - 2 * kSide, screen.y - top - kBottom});
}

void GQuick100Page::_refresh_clock() {
  _show_clock(_game->mode == Mode::CHALLENGE, _game->time, _game->time_limit);
}

void GQuick100Page::_process(double) {
  if (_game && _game->state() == State::STARTED) _refresh_clock();
}

engine::Task<> GQuick100Page::_on_starting(Dictionary data) {
  // Comes before the wait on the base, so the area already has its final size when the start goes
  // on.
  _fit_play_area();
  co_await TimedGamePage::_on_starting(data);
  _show_mode(data.get("mode").as_object<Mode>() == Mode::CHALLENGE);
}

void GQuick100Page::_on_game_state_changed(State from, State to) {
  TimedGamePage::_on_game_state_changed(from, to);
  if (to == State::STARTED) {
    // Drawn at once, so the clock does not show an old time until the next processed frame.
    _refresh_clock();
    set_process(true);
  } else {
    set_process(false);
  }
}

}  // namespace app

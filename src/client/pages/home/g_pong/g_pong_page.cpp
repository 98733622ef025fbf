/*
 * Joins the Pong game to two touch surfaces, two score panels and the overlays. A press on either
 * surface asks the game to continue, while paddle movement goes straight from the surface to its
 * paddle without passing through the page. Scores come back through the game's `score_updated`
 * signal. At each start the mode and the person's seat decide which surfaces are enabled.
 */
#include "client/pages/home/g_pong/g_pong_page.h"

#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::LayoutPreset;

GPongPage::GPongPage() : GamePage("GPongPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GPong>();
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  // Under the top bar: its buttons take their touches first.
  auto controller = [&](const char* name, int side, PongPlayer* paddle) {
    auto* c = add_new_child<PongController>(name, side);
    c->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
    // The edge facing the other seat is anchored to the middle of the screen with no offset. On a
    // screen 720 wide, P1's surface covers 0 to 360 and P2's covers 360 to 720, so they meet
    // without overlapping.
    const engine::Side inner = side == Player::P1 ? engine::kSideRight : engine::kSideLeft;
    c->set_anchor(inner, 0.5f, true);
    c->set_offset(inner, 0);
    // A weak reference, so the surface does not keep the paddle alive.
    c->paddle = engine::Weak<PongPlayer>(paddle);
    // The seat's number doubles as the child index, so changing the `Player` values would also
    // change the stacking order.
    move_child(c, side);
    return c;
  };
  _p1_controller = controller("P1Controller", Player::P1, _game->p1);
  _p2_controller = controller("P2Controller", Player::P2, _game->p2);

  // The scores side by side at the top, P1 on the left.
  auto panel = [&](const char* name, const char* label, bool left) {
    auto* p = add_new_child<DnbScorePanel>(name, label);
    p->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
    // Offsets from the screen's centre line: the left panel spans -172 to -12 and the right one 12
    // to 172, leaving the gap of 24 between them.
    const float a = left ? -PANEL_GAP / 2 - PANEL_WIDTH : PANEL_GAP / 2;
    p->set_offset(engine::kSideLeft, a);
    p->set_offset(engine::kSideRight, a + PANEL_WIDTH);
    p->set_offset(engine::kSideTop, PANEL_TOP);
    p->set_offset(engine::kSideBottom, PANEL_TOP + PANEL_HEIGHT);
    // Both the panel and its label ignore the pointer, so a touch on a score still reaches the
    // surface below.
    p->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    p->label->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    return p;
  };
  _p1_panel = panel("P1Panel", "P1ScoreLabel", true);
  _p2_panel = panel("P2Panel", "P2ScoreLabel", false);
  _p1_score_label = _p1_panel->label;
  _p2_score_label = _p2_panel->label;

  _pong_config_overlay = add_new_child<PongConfigOverlay>();
  _config_overlay = _pong_config_overlay;
  _pong_endgame_overlay = add_new_child<PongEndGameOverlay>();
  _endgame_overlay = _pong_endgame_overlay;
}

GPongPage::~GPongPage() {
  cancel_tasks();
}

void GPongPage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  // The seat sent with the signal is not used: either surface can ask for the serve, and the game
  // decides what comes of it.
  for (PongController* c : {_p1_controller, _p2_controller})
    c->pressed.connect(this, [this](int) { _game->continue_async().detach(); });
  _game->score_updated.connect(this, [this](int p1, int p2) {
    _p1_panel->set_score(p1);
    _p2_panel->set_score(p2);
  });
  _p1_panel->set_score(0);
  _p2_panel->set_score(0);
}

engine::Task<> GPongPage::_on_starting(engine::Dictionary data) {
  // The game goes on while the panel slides out.
  if (_config_overlay) _config_overlay->transit_out_async().detach();
  const bool pve = data.get("mode").as_object<Mode>() == Mode::PVE;
  // Any value but P2, a missing one included, counts as P1, so against the bot exactly one surface
  // is left enabled. For a person on P2, P1's surface is disabled and P2's enabled. Between two
  // people `pve` is false and both are enabled.
  const int person = data.get("player", int64_t(Player::P1)).as_int(Player::P1) == Player::P2
                         ? Player::P2
                         : Player::P1;
  _p1_controller->set_disabled(pve && person != Player::P1);
  _p2_controller->set_disabled(pve && person != Player::P2);
  co_return;
}

void GPongPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  _p1_panel->set_colors(palette->color_1, palette->icon_color);
  _p2_panel->set_colors(palette->color_2, palette->background_color);
}

}  // namespace app

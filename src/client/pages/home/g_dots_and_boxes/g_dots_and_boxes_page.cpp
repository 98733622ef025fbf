/*
 * Lays out the board, score panels and undo button, and links them to the game. The constructor
 * places what has a fixed spot; the board's final height waits for `_place_board_async`, which
 * needs the panels' laid-out rectangles. After that, the game's signals update the turn display
 * and the scores.
 */
#include "client/pages/home/g_dots_and_boxes/g_dots_and_boxes_page.h"

#include "engine/core/scene_tree.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::LayoutPreset;

// The base gets the height of a board of 7 rows, the most the configuration panel offers, whatever
// row count is later chosen.
GDotsAndBoxesPage::GDotsAndBoxesPage()
    : DuoGamePage("GDotsAndBoxesPage", PATH, DnbBoard::size_for(7).y) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GDotsAndBoxes>();

  _board = _board_anchor->add_new_child<DnbBoard>();
  const engine::Vector2 size = DnbBoard::size_for(GDotsAndBoxes::DEFAULT_ROWS);
  // Half the size back in both directions puts the default board's middle on the anchor.
  _board->set_position({-size.x / 2, -size.y / 2});
  _game->_board = _board;
  if (RandomManager* random = RandomManager::instance())
    _game->set_random(&random->stream(GAME_NAME));

  // The score panels sit level with the turn indicator, P1 on the left.
  auto panel = [&](const char* name, const char* label, bool left) {
    auto* p = add_new_child<DnbScorePanel>(name, label);
    p->set_anchors_and_offsets_preset(left ? LayoutPreset::kTopLeft : LayoutPreset::kTopRight);
    // The offsets count from the anchored corner, so the right panel's are negative: left runs
    // from 40 to 220, right from -220 to -40, both 180 wide.
    const float a = left ? PANEL_MARGIN : -PANEL_MARGIN - PANEL_WIDTH;
    p->set_offset(engine::kSideLeft, a);
    p->set_offset(engine::kSideRight, a + PANEL_WIDTH);
    p->set_offset(engine::kSideTop, INDICATOR_TOP - 8);
    p->set_offset(engine::kSideBottom, INDICATOR_TOP + INDICATOR_SIZE + 8);
    return p;
  };
  _p1_panel = panel("P1Panel", "P1ScoreLabel", true);
  _p2_panel = panel("P2Panel", "P2ScoreLabel", false);
  _p1_score_label = _p1_panel->label;
  _p2_score_label = _p2_panel->label;

  // Undo at the bottom: the board's height follows the row count.
  _undo_button->set_anchors_and_offsets_preset(LayoutPreset::kCenterBottom);
  // Half the width to each side of the bottom centre keeps the button centred; its lower edge
  // stays 36 above the page's bottom.
  _undo_button->set_offset(engine::kSideLeft, -UNDO_WIDTH / 2);
  _undo_button->set_offset(engine::kSideRight, UNDO_WIDTH / 2);
  _undo_button->set_offset(engine::kSideTop, -UNDO_HEIGHT - 36);
  _undo_button->set_offset(engine::kSideBottom, -36);

  _dnb_config_overlay = add_new_child<DnbConfigOverlay>();
  _config_overlay = _dnb_config_overlay;
  _dnb_endgame_overlay = add_new_child<DnbEndGameOverlay>();
  _endgame_overlay = _dnb_endgame_overlay;
}

GDotsAndBoxesPage::~GDotsAndBoxesPage() {
  cancel_tasks();
}

void GDotsAndBoxesPage::_ready() {
  DuoGamePage::_ready();
  if (!is_set_up()) return;
  _game->player_switched.connect(this, [this](int seat) { _on_player_switched(seat); });
  _game->score_updated.connect(this, [this](int p1, int p2) {
    _p1_panel->set_score(p1);
    _p2_panel->set_score(p2);
  });
  // Detached, since `_ready` cannot wait for the frame the placement needs.
  _place_board_async().detach();
}

engine::Task<> GDotsAndBoxesPage::_place_board_async() {
  engine::SceneTree* tree = get_tree();
  // Outside a scene tree there is no frame to wait for, so the board stays where the constructor
  // put it.
  if (!tree) co_return;
  // One frame after ready, once the panels are laid out.
  co_await tree->process_frame;
  // The middle of the room between the panels' lower edge and the page's bottom: with the edge at
  // 200 and a page 1000 high, 200 + 800 / 2 = 600.
  const float b = _p1_panel->get_global_rect().end().y;
  const float screen = get_size().y;
  _game->set_board_position(b + (screen - b) / 2);
}

bool GDotsAndBoxesPage::_undo_game() {
  // False when there is no game, otherwise the game's own answer.
  return _game && _game->undo();
}

void GDotsAndBoxesPage::apply_palette(const engine::Ref<Palette>& palette) {
  DuoGamePage::apply_palette(palette);
  if (!palette) return;
  _p1_panel->set_colors(palette->color_1, palette->icon_color);
  _p2_panel->set_colors(palette->color_2, palette->background_color);
}

}  // namespace app

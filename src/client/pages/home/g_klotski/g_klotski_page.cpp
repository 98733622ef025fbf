/*
 * Builds the page's nodes in the constructor and joins game and board, then lets signals and state
 * changes drive them. Each score signal repaints the score and tries a save. Entering the started
 * state refreshes both labels and tries a save too. Per-frame processing only adds up started
 * play, and _save_snapshot uses that sum to limit how often the game is written. Stopping and
 * restarting delete the saved game and disable Load before the base class takes over.
 */
#include "client/pages/home/g_klotski/g_klotski_page.h"

#include "engine/util/tween.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/tween_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kSide = 24;
constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
// 120 + 56 + 16 = 192, so the preview spans 192 to 352 from the top of the page.
constexpr float kPreviewTop = kInfoTop + kInfoHeight + 16;
constexpr float kPreviewSize = 160;
// The board's centre sits this far below the screen's centre, under the preview.
constexpr float kBoardDrop = 90;

}  // namespace

GKlotskiPage::GKlotskiPage() : GamePage("GKlotskiPage", PATH) {
  game_info = find_game_info(GAME_NAME);
  _game = _add_game<GKlotski>();

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  // The clock changes every frame: drawn after the board, the board's resting tiles are kept.
  _info_bar->set_z_index(2);
  _score_label = _add_info_label(_info_bar, "ScoreLabel", "00:00.000", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _best_caption =
      _add_info_label(_info_bar, "BestCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE);
  _best_label = _add_info_label(_info_bar, "BestLabel", "-", gui_style::TEXT_FONT_SIZE);

  _preview_button = add_new_child<engine::Button>("PreviewButton");
  _preview_button->set_anchors_and_offsets_preset(LayoutPreset::kCenterTop);
  // The anchors sit on the horizontal middle, so -80 and 80 give a centred square 160 wide.
  _preview_button->set_offset(engine::kSideLeft, -kPreviewSize / 2);
  _preview_button->set_offset(engine::kSideRight, kPreviewSize / 2);
  _preview_button->set_offset(engine::kSideTop, kPreviewTop);
  _preview_button->set_offset(engine::kSideBottom, kPreviewTop + kPreviewSize);
  _preview_button->set_play_click(false);
  // One empty box serves all six states: the button itself draws nothing, and only its picture
  // child shows.
  auto empty = engine::make_ref<engine::StyleBoxEmpty>();
  for (const char* s : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
    _preview_button->add_theme_stylebox_override(s, empty);
  _preview = _preview_button->add_new_child<engine::TextureRect>("Preview");
  _preview->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // The 160 square sets the drawn size, not the picture's own pixels.
  _preview->set_ignore_texture_size(true);
  // The picture covers the whole button, so it must let presses through or the button would not
  // get them.
  _preview->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Scaling about the centre grows the picture evenly: at 2.5 it is 400 wide and reaches 120 past
  // each edge of the button.
  _preview->set_pivot_offset({kPreviewSize / 2, kPreviewSize / 2});
  _preview_button->hide();

  // The board is the game's content: pausable like the game.
  auto* anchor = add_new_child<engine::Control>("BoardAnchor");
  anchor->set_anchors_and_offsets_preset(LayoutPreset::kCenter);
  // Equal top and bottom offsets leave the anchor no height: it is a point 90 below the centre.
  anchor->set_offset(engine::kSideTop, kBoardDrop);
  anchor->set_offset(engine::kSideBottom, kBoardDrop);
  anchor->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  anchor->set_process_mode(engine::ProcessMode::kPausable);
  _board = anchor->add_new_child<KlotskiBoard>();
  _game->board = _board;
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));
  // The zoomed preview lies over the board.
  move_child(_preview_button, get_child_count() - 1);

  _klotski_config_overlay = add_new_child<KlotskiConfigOverlay>();
  // The same node under two types: the base works through _config_overlay, this page through the
  // Klotski pointer. The end panel below is handled alike.
  _config_overlay = _klotski_config_overlay;
  _klotski_endgame_overlay = add_new_child<KlotskiEndGameOverlay>();
  _endgame_overlay = _klotski_endgame_overlay;
}

GKlotskiPage::~GKlotskiPage() {
  // Running tasks use this page's members, so they are cancelled while those members still exist.
  cancel_tasks();
}

void GKlotskiPage::_ready() {
  GamePage::_ready();
  // Off until _on_game_state_changed turns it on for a running game.
  set_process(false);
  if (!is_set_up()) return;
  _game->score_updated.connect(this, [this](double score) {
    _show_score(score);
    _save_snapshot();
  });
  _preview_button->button_down.connect(this, [this] { _zoom(preview_zoom); });
  _preview_button->button_up.connect(this, [this] { _zoom(1.0f); });
  _klotski_config_overlay->set_snapshot(_game->load_saved_game());
}

void GKlotskiPage::_zoom(float to) {
  // A release during the zoom turns it round from where it stands.
  if (_zoom_tween) _zoom_tween->kill();
  engine::Ref<engine::Tween> tw = _preview->create_tween();
  _zoom_tween = tw;
  tw->set_trans(engine::Transition::kCubic);
  tw->set_ease(engine::EaseType::kOut);
  TweenManager* tm = TweenManager::instance();
  // The target is absolute and the start is the current scale, so a quick release shrinks from the
  // size reached. The tween manager may set another duration; without one the 0.2 seconds stand.
  tw->tween_property(_preview, &engine::CanvasItem::get_scale, &engine::CanvasItem::set_scale,
                     engine::Vector2(to, to),
                     tm ? tm->duration_of(preview_zoom_time) : preview_zoom_time);
}

void GKlotskiPage::_process(double delta) {
  // Paused frames still arrive here but add nothing.
  if (_game && _game->state() == State::STARTED) _unsaved_time += delta;
}

void GKlotskiPage::_save_snapshot() {
  // Score changes can come far more often than a write is wanted. With 0.4 seconds gathered a
  // change is skipped; with 1.3 it is saved and the count restarts at 0.
  if (!_game || _game->state() != State::STARTED || _unsaved_time < 1.0) return;
  _unsaved_time = 0;
  _game->save_game();
}

void GKlotskiPage::_show_preview() {
  const auto& texture = _game->get_texture();
  _preview->set_texture(texture);
  // Drops any zoom left over from an earlier game.
  _preview->set_scale({1, 1});
  // A numbers game has no texture, and hiding the button also removes the zoom.
  _preview_button->set_visible(texture != nullptr);
}

void GKlotskiPage::_show_score(double score) {
  _score_label->set_text(GKlotski::score_text(_game->mode, score));
}

engine::Task<> GKlotskiPage::_on_stopping(Dictionary data) {
  _game->delete_saved_game();
  _klotski_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_stopping(std::move(data));
}

engine::Task<> GKlotskiPage::_on_restarting(Dictionary data) {
  _game->delete_saved_game();
  _klotski_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void GKlotskiPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (to == State::STARTED) {
    _show_score(_game->get_score());
    _best_label->set_text(GKlotski::score_text(_game->mode, _game->highscore));
    // Only a fresh start sets the picture; a return from pause leaves the preview as it is.
    if (from == State::STARTING) _show_preview();
    _save_snapshot();
  }
  set_process(to == State::STARTED || to == State::PAUSED);
}

void GKlotskiPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : {_score_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _best_caption->add_theme_color_override("font_color",
                                          Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

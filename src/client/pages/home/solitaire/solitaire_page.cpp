/*
 * Lays out the status bar, table and buttons shared by the solitaire pages and ties a game's
 * signals to its labels and its save. The constructor makes the empty frame, _build_frame puts in
 * the parts of one game, and _ready connects them, so _build_frame has to run before the page
 * becomes ready. Score and board changes meet in _queue_refresh, which folds a burst of them into
 * one refresh on a later frame, while _process saves on a timer besides. State changes drive the
 * undo button, the clock and the deletion of the save.
 */
#include "client/pages/home/solitaire/solitaire_page.h"

#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/ui/box_container.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/save_game_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {
// The bar spans 150 to 250, which leaves 40 units free above the table at TABLE_TOP = 290.
constexpr float kBarTop = 150;
constexpr float kBarHeight = 100;
constexpr float kButtonWidth = 260;
constexpr float kButtonHeight = 96;
constexpr float kButtonBottom = 60;
}  // namespace

SolitairePage::SolitairePage(std::string name, std::string scene_path)
    : GamePage(std::move(name), std::move(scene_path)) {
  auto* bar = add_new_child<engine::HBoxContainer>("StatusBar");
  bar->set_anchors_and_offsets_preset(LayoutPreset::kTopWide);
  bar->set_offset(engine::kSideTop, kBarTop);
  bar->set_offset(engine::kSideBottom, kBarTop + kBarHeight);
  bar->set_offset(engine::kSideLeft, 24);
  bar->set_offset(engine::kSideRight, -24);
  bar->set_alignment(engine::BoxAlignment::kCenter);
  bar->set_separation(24);
  // Containers that only lay things out ignore the mouse, so they take no presses meant for what
  // lies behind them.
  bar->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  // Each figure under its caption.
  auto figure = [&](const char* box_name, const char* caption, const char* name, const char* text) {
    auto* box = bar->add_new_child<engine::VBoxContainer>(box_name);
    box->set_h_size_flags(engine::kSizeExpandFill);
    box->set_alignment(engine::BoxAlignment::kCenter);
    box->set_mouse_filter(engine::Control::kMouseFilterIgnore);
    auto* c = box->add_new_child<engine::Label>(std::string(name) + "Caption", caption);
    c->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    c->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
    _captions.push_back(c);
    auto* l = box->add_new_child<engine::Label>(name, text);
    l->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
    l->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
    return l;
  };
  _time_label = figure("TimeBox", ":TIME", "TimeLabel", "00:00");
  _score_label = figure("ScoreBox", ":SCORE", "ScoreLabel", "0");
  _highscore_label = figure("HighscoreBox", ":HIGHSCORE", "HighscoreLabel", "0");

  _table = add_new_child<engine::Control>("Table");
  _table->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  _table->set_offset(engine::kSideTop, TABLE_TOP);
  _table->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  _table->set_process_mode(engine::ProcessMode::kPausable);

  auto* buttons = add_new_child<engine::HBoxContainer>("Buttons");
  buttons->set_anchors_and_offsets_preset(LayoutPreset::kBottomWide);
  // Offsets count from the bottom edge: -60 - 96 = -156 up to -60, a strip exactly one button
  // high.
  buttons->set_offset(engine::kSideTop, -kButtonBottom - kButtonHeight);
  buttons->set_offset(engine::kSideBottom, -kButtonBottom);
  buttons->set_alignment(engine::BoxAlignment::kCenter);
  buttons->set_separation(48);
  buttons->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  auto button = [&](const char* name, const char* text) {
    auto* b = buttons->add_new_child<engine::Button>(name, text);
    b->set_custom_minimum_size({kButtonWidth, kButtonHeight});
    b->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
    return b;
  };
  _undo_button = button("UndoButton", ":UNDO");
  _undo_button->set_disabled(true);
  _hint_button = button("HintButton", ":HINT");
}

SolitairePage::~SolitairePage() {
  // Tasks are cancelled here, while the members of this class still exist; by the time the base
  // destructor runs they are gone.
  cancel_tasks();
}

void SolitairePage::_build_frame(std::unique_ptr<SolitaireGame> game,
                                 std::unique_ptr<SolitaireBoard> board,
                                 std::unique_ptr<SaveGameSerializer> serializer,
                                 std::unique_ptr<SolitaireConfigOverlay> config,
                                 std::unique_ptr<SolitaireEndGameOverlay> end) {
  _game = add_child(std::move(game));
  _game->game_info = game_info;
  // Index 0 puts the game before the bar, the table and the buttons, which the constructor has
  // already added.
  move_child(_game, 0);
  // The base class has its own pointers to the same nodes (game, _config_overlay,
  // _endgame_overlay). Set each pair together: _on_starting reads _config_overlay, while _ready
  // and _on_restarting read _solitaire_config.
  GamePage::game = _game;
  _board = _table->add_child(std::move(board));
  _game->board = _board;
  _dragger = _game->add_new_child<SolitaireDragger>();
  _dragger->board = _board;
  _serializer = std::move(serializer);
  _solitaire_config = add_child(std::move(config));
  _config_overlay = _solitaire_config;
  _solitaire_end = add_child(std::move(end));
  _endgame_overlay = _solitaire_end;
}

void SolitairePage::_ready() {
  GamePage::_ready();
  // A page without its game or board connects nothing, so the handlers below may use both without
  // a test.
  if (!is_set_up() || !_game || !_board) return;
  _dragger->watch_board();
  _game->score_updated.connect(this, &SolitairePage::_on_score_updated);
  // A move that changes the board but not the score still has to update undo and be saved, hence
  // the second signal.
  _game->board_updated.connect(this, [this] { _queue_refresh(); });
  _game->highscore_updated.connect(
      this, [this](int64_t best) { _highscore_label->set_text(std::to_string(best)); });
  _undo_button->pressed.connect(this, [this] { _game->undo(); });
  _hint_button->pressed.connect(this, [this] { _game->show_hint(); });
  // A null result is fine here: it leaves Load disabled.
  if (_solitaire_config) _solitaire_config->set_snapshot(load_saved_game());
}

engine::Ref<engine::RefCounted> SolitairePage::load_saved_game() {
  SaveGameManager* saves = SaveGameManager::instance();
  if (!saves || !game_info || !_serializer) return nullptr;
  return saves->load(*game_info, *_serializer);
}

// Returns without writing when a needed part is missing or the game gives no snapshot, so an
// earlier save is then left as it is.
void SolitairePage::save_game() {
  SaveGameManager* saves = SaveGameManager::instance();
  if (!saves || !game_info || !_serializer || !_game) return;
  engine::Ref<SolitaireSnapshot> snapshot = _game->create_snapshot();
  if (snapshot) saves->save(*game_info, *_serializer, engine::Variant(snapshot));
}

void SolitairePage::delete_saved_game() {
  if (SaveGameManager* saves = SaveGameManager::instance(); saves && game_info)
    saves->delete_save(*game_info);
}

void SolitairePage::_process(double delta) {
  if (!_game || _game->state() != State::STARTED) return;
  _show_time();
  _autosave += delta;
  if (snapshot_interval > 0 && _autosave >= snapshot_interval) {
    // Subtracting keeps the overshoot: with an interval of 5, a counter of 5.02 saves and goes on
    // from 0.02. A long frame is caught up one save per frame, so 12 drops to 7 now and is due
    // again on the next. An interval of 0 or less turns the timed saves off.
    _autosave -= snapshot_interval;
    save_game();
  }
}

void SolitairePage::_show_time() {
  const int64_t whole = int64_t(std::max(0.0, _game->time));
  if (whole == _shown_seconds) return;
  _shown_seconds = whole;
  _time_label->set_text(solitaire::time_text(_game->time));
}

void SolitairePage::_on_score_updated(int64_t score) {
  _score_label->set_text(std::to_string(score));
  _queue_refresh();
}

// The first change connects a one-shot handler and raises the flag; later ones return at the flag
// until the handler has run. A move that emits both score_updated and board_updated therefore
// costs one save. Outside the tree nothing is queued and the flag stays down, so a later call can
// still queue.
void SolitairePage::_queue_refresh() {
  if (_refresh_queued) return;
  engine::SceneTree* tree = get_tree();
  if (!tree) return;
  _refresh_queued = true;
  tree->process_frame.connect(
      this, [this] { _refresh_after_change(); }, engine::kConnectOneShot);
}

void SolitairePage::_refresh_after_change() {
  // Lowered before the state test, since an early return with the flag still up would block every
  // later refresh.
  _refresh_queued = false;
  // The game may have ended in the meantime: its saved game is gone and stays gone.
  if (!_game || _game->state() != State::STARTED) return;
  _undo_button->set_disabled(!_game->can_undo());
  save_game();
}

void SolitairePage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (!_game) return;
  // A lifted run goes back when play stops, so no drag outlives it.
  if (from == State::STARTED && _dragger) _dragger->cancel_drag();
  if (to == State::STARTING) {
    _undo_button->set_disabled(true);
  } else if (to == State::STARTED) {
    _score_label->set_text(std::to_string(_game->get_score()));
    // No time gives -1, so the label is written even when the last game ended on the same second
    // as this one starts.
    _shown_seconds = -1;
    _show_time();
    // After a pause the history is intact and can be asked at once. On other starts the button
    // stays as STARTING left it until the first refresh.
    if (from == State::PAUSED) _undo_button->set_disabled(!_game->can_undo());
  } else if (to == State::STOPPING || to == State::RESTARTING) {
    _undo_button->set_disabled(true);
  }
}

// Does not call the base version, unlike the two hooks below, and makes no use of the start data.
engine::Task<> SolitairePage::_on_starting(Dictionary) {
  // The deal starts while the panel slides out.
  if (_config_overlay) _config_overlay->transit_out_async().detach();
  co_return;
}

engine::Task<> SolitairePage::_on_stopping(Dictionary data) {
  // Deleted before the co_await, so the save is gone before the base's steps can suspend.
  delete_saved_game();
  co_await GamePage::_on_stopping(std::move(data));
}

engine::Task<> SolitairePage::_on_restarting(Dictionary data) {
  delete_saved_game();
  // The panel may still hold the snapshot read in _ready; dropping it keeps Load from offering a
  // game whose save was just deleted.
  if (_solitaire_config) _solitaire_config->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void SolitairePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  // With a null palette the labels keep the colours they have.
  if (!palette) return;
  for (engine::Label* l : {_time_label, _highscore_label})
    l->add_theme_color_override("font_color", palette->text_color);
  _score_label->add_theme_color_override("font_color", palette->color_2);
  for (engine::Label* c : _captions)
    c->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

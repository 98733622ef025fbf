/*
 * Lays out the Tetris page and connects the player's input, the game and the saved state. Buttons
 * and swipes, of which one set is visible at a time, and the keyboard all send their moves through
 * _command, which lets them pass only in a started game. The game answers with signals that update
 * the score, the piece queue and the undo button, and that hand over snapshots for saving. The
 * constructor builds the nodes and gives the game its board, ghost and timer; _ready then connects
 * the signals, reads the button-mode setting and offers a stored snapshot to the config overlay.
 * Stopping or restarting deletes the save.
 */
#include "client/pages/home/g_tetris/g_tetris_page.h"

#include "engine/input/input_event.h"
#include "engine/render/texture.h"
#include "global/gui/gui_style.h"
#include "global/services/app_settings_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/save_game_manager.h"

namespace app {

using engine::Dictionary;
using engine::Direction;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kInfoTop = 110;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kWellScale = 0.9f;
constexpr float kWellLeft = 24;
constexpr float kWellTop = 180;
// With 10 columns and 20 rows of 48 units, the scale 0.9 gives a well of 432 x 864.
constexpr float kWellWidth = TetrisRules::COL_COUNT * TetrisRules::CELL_SIZE * kWellScale;
constexpr float kWellHeight = TetrisRules::ROW_COUNT * TetrisRules::CELL_SIZE * kWellScale;
// The side column starts at 24 + 432 + 24 = 480 and is 720 - 24 - 480 = 216 wide, on a layout 720
// wide.
constexpr float kColumnLeft = kWellLeft + kWellWidth + 24;
constexpr float kColumnWidth = 720 - kSide - kColumnLeft;
constexpr float kPreviewHeight = 96;
constexpr float kUndoHeight = 100;
// 180 + 864 + 24 = 1068, just under the well.
constexpr float kButtonsTop = kWellTop + kWellHeight + 24;
constexpr float kButtonSize = 104;
constexpr float kButtonGap = 12;

// White pictures that the palette tints.
constexpr const char* kLeftSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M15 4 7 12l8 8z"/></svg>)";
constexpr const char* kRightSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="m9 4 8 8-8 8z"/></svg>)";
constexpr const char* kRotateLeftSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#fff" stroke-width="2.6" d="M6.5 8.5a7 7 0 1 1-.5 7"/><path fill="#fff" d="M3 3.5v7.5h7.5z"/></svg>)";
constexpr const char* kRotateRightSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="none" stroke="#fff" stroke-width="2.6" d="M17.5 8.5a7 7 0 1 0 .5 7"/><path fill="#fff" d="M21 3.5v7.5h-7.5z"/></svg>)";
constexpr const char* kAdvanceSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M4 8h16l-8 9z"/></svg>)";
constexpr const char* kDropSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#fff" d="M5 3h14l-7 7zm0 8h14l-7 7zm0 9h14v2.2H5z"/></svg>)";
// The gestures: a tap (the ring), sideways and downward drags.
constexpr const char* kArrowsSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 24"><path fill="#fff" d="m2 12 8-7v14zm32 0-8-7v14zM58 2h5v11h5l-7.5 9L53 13h5z"/><circle cx="18" cy="12" r="4.5" fill="none" stroke="#fff" stroke-width="2.4"/></svg>)";

// The picture is rasterised at 96 x 96 and then scaled by the button through expand_icon. It is
// plain white, so the icon colours set in apply_palette show unaltered.
engine::Button* control_button(engine::Node* parent, const char* name, const char* svg) {
  auto* b = parent->add_new_child<engine::Button>(name);
  b->set_icon(engine::Texture::from_svg_text(svg, 96, 96));
  b->set_expand_icon(true);
  b->set_icon_alignment(engine::HorizontalAlignment::kCenter);
  b->set_custom_minimum_size({kButtonSize, kButtonSize});
  b->add_theme_stylebox_override("focus", gui_style::no_focus());
  return b;
}

}  // namespace

GTetrisPage::GTetrisPage() : GamePage("GTetrisPage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GTetris>();

  // Behind everything else, so the top bar, the undo button and the panels take their taps.
  _swipe_controller = add_new_child<TetrisController>("SwipeController");
  _swipe_controller->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // Starts at 170, just below the info bar, which ends at 110 + 56 = 166.
  _swipe_controller->set_offset(engine::kSideTop, kWellTop - 10);
  // Drags stop with the game while the page itself keeps running.
  _swipe_controller->set_process_mode(engine::ProcessMode::kPausable);
  move_child(_swipe_controller, 1);

  auto* info = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _captions.push_back(
      _add_info_label(info, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE));
  _score_label = _add_info_label(info, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(info);
  _captions.push_back(
      _add_info_label(info, "HighscoreCaption", ":HIGHSCORE", gui_style::CAPTION_FONT_SIZE));
  _highscore_label = _add_info_label(info, "HighscoreLabel", "0", gui_style::TITLE_FONT_SIZE);

  // The well: pausable like the game, clipped so a piece above the top shows only as it enters.
  auto* area = gui_style::place_top_centre(add_new_child<engine::Control>("WellArea"),
                                           kWellLeft - 360, kWellTop, kWellWidth, kWellHeight);
  // Lets touches on the well through to the swipe controller behind it.
  area->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  area->set_clip_contents(true);
  area->set_process_mode(engine::ProcessMode::kPausable);
  // Centred on the well's middle: x (10 - 1) * 48 / 2, y half a cell above -20 * 48 / 2.
  _world = area->add_new_child<engine::Node2D>("World");
  _world->set_scale({kWellScale, kWellScale});
  // x is 216 - 194.4 = 21.6 and y is 432 + 410.4 = 842.4. Half a scaled cell is 21.6, so the
  // board's origin is the centre of the bottom left cell, and the lowest row ends at 864, the
  // well's bottom edge.
  _world->set_position({kWellWidth / 2 - kWellScale * 216, kWellHeight / 2 + kWellScale * 456});
  _board = _world->add_new_child<TetrisBoard>();
  auto* ghost = _board->add_new_child<engine::Node2D>("Ghost");
  _board->move_child(ghost, 1);  // above the background, below the tiles
  for (int i = 0; i < TetrisRules::TILE_COUNT; ++i)
    ghost->add_new_child<TetrisTile>("GhostTile" + std::to_string(i))->outline = true;
  _fall_timer = _world->add_new_child<engine::Timer>();
  _fall_timer->set_name("FallTimer");
  // Board and game share this one timer, which is a child of _world.
  _board->set_fall_timer(_fall_timer);
  _game->board = _board;
  _game->ghost = ghost;
  _game->fall_timer = _fall_timer;
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  // x positions count from the page's centre, hence the - 360, half of 720. The height holds the
  // caption and three previews: 40 + 3 * 104 = 352.
  _queue =
      gui_style::place_top_centre(add_new_child<engine::VBoxContainer>("Queue"), kColumnLeft - 360,
                                  kWellTop, kColumnWidth, 40 + 3 * (kPreviewHeight + 8));
  _queue->set_separation(8);
  _queue->set_mouse_filter(engine::Control::kMouseFilterIgnore);
  auto* next = _queue->add_new_child<engine::Label>("NextCaption", ":G_TETRIS_NEXT");
  next->set_horizontal_alignment(engine::HorizontalAlignment::kCenter);
  next->add_theme_font_size_override("font_size", gui_style::CAPTION_FONT_SIZE);
  _captions.push_back(next);

  _arrows = gui_style::place_top_centre(add_new_child<engine::TextureRect>("Arrows"),
                                        kColumnLeft - 360, kWellTop + 440, kColumnWidth, 72);
  _arrows->set_texture(engine::Texture::from_svg_text(kArrowsSvg, 216, 72));
  _arrows->set_ignore_texture_size(true);
  _arrows->set_stretch_mode(engine::StretchMode::kKeepAspectCentered);
  _arrows->set_mouse_filter(engine::Control::kMouseFilterIgnore);

  // Its bottom edge lines up with the well's: 180 + 864 - 100 = 944, plus 100 is 1044.
  _undo_button = gui_style::place_top_centre(
      add_new_child<engine::Button>("UndoButton", ":UNDO"), kColumnLeft - 360,
      kWellTop + kWellHeight - kUndoHeight, kColumnWidth, kUndoHeight);
  _undo_button->add_theme_font_size_override("font_size", gui_style::TEXT_FONT_SIZE);
  _undo_button->add_theme_stylebox_override("focus", gui_style::no_focus());
  // Stays off until undoable_updated reports a step to undo.
  _undo_button->set_disabled(true);

  // 6 * 104 + 5 * 12 = 684, which leaves 18 on either side of a 720 layout.
  const float panel_width = 6 * kButtonSize + 5 * kButtonGap;
  _button_controls =
      gui_style::place_top_centre(add_new_child<engine::HBoxContainer>("Buttons"), -panel_width / 2,
                                  kButtonsTop, panel_width, kButtonSize);
  _button_controls->set_separation(int(kButtonGap));
  _left_move_button = control_button(_button_controls, "LeftMoveButton", kLeftSvg);
  _left_rotate_button = control_button(_button_controls, "LeftRotateButton", kRotateLeftSvg);
  _advance_button = control_button(_button_controls, "AdvanceButton", kAdvanceSvg);
  _drop_button = control_button(_button_controls, "DropButton", kDropSvg);
  _right_rotate_button = control_button(_button_controls, "RightRotateButton", kRotateRightSvg);
  _right_move_button = control_button(_button_controls, "RightMoveButton", kRightSvg);
  _button_controls->hide();

  // The overlays are added last, so they lie above the play controls. Each is stored twice: as its
  // own type for this class, and in the general pointer of the base page.
  _tetris_config_overlay = add_new_child<TetrisConfigOverlay>();
  _config_overlay = _tetris_config_overlay;
  _tetris_endgame_overlay = add_new_child<ScoreEndGameOverlay>(
      "TetrisEndGameOverlay", ScoreEndGameOverlay::Revive::kOncePerGame);
  _endgame_overlay = _tetris_endgame_overlay;
}

// Derived members are destroyed before the base destructor runs, so tasks that may still use them
// are ended here.
GTetrisPage::~GTetrisPage() {
  cancel_tasks();
}

// Gate for every move from a button, swipe or key: outside STARTED the callable is dropped without
// a message. Undo does not pass through here and makes its own check.
template <typename F>
void GTetrisPage::_command(F&& f) {
  if (_game && _game->state() == State::STARTED) f(*_game);
}

void GTetrisPage::_ready() {
  GamePage::_ready();
  // If the base page was not set up, no signal is connected and the controls do nothing.
  if (!is_set_up()) return;
  // queue_refreshed rebuilds all previews, while queue_updated shifts them by one piece.
  _game->queue_refreshed.connect(this, [this] { _refresh_queue(); });
  _game->queue_updated.connect(this, [this] {
    _advance_queue();
    // A held drag never carries over to the next piece.
    _swipe_controller->reset();
  });
  _game->undoable_updated.connect(this, [this](bool u) { _undo_button->set_disabled(!u); });
  _game->score_updated.connect(this,
                               [this](int64_t s) { _score_label->set_text(std::to_string(s)); });
  _game->snapshot_created.connect(this, [this](engine::Ref<TetrisSnapshot> s) { _save(s); });
  _undo_button->pressed.connect(this, [this] { undo(); });

  if (AppSettingsManager* settings = AppSettingsManager::instance())
    _button_mode = settings->get_setting("g_tetris", "button_mode");
  // The present value is applied first, since updated reports only later changes. A missing
  // setting or a value that is no bool counts as off, which means swipes.
  if (_button_mode) {
    set_button_mode(_button_mode->get_value().as_bool(false));
    _button_mode_connection = _button_mode->updated.connect(
        this, [this](const engine::Variant& v) { set_button_mode(v.as_bool(false)); });
  } else {
    set_button_mode(false);
  }

  _left_move_button->pressed.connect(
      this, [this] { _command([](GTetris& g) { g.move_piece(Direction::LEFT); }); });
  _left_rotate_button->pressed.connect(
      this, [this] { _command([](GTetris& g) { g.rotate_piece(Direction::LEFT); }); });
  _advance_button->pressed.connect(this,
                                   [this] { _command([](GTetris& g) { g.advance_piece(); }); });
  _drop_button->pressed.connect(this, [this] { _command([](GTetris& g) { g.drop_piece(); }); });
  _right_rotate_button->pressed.connect(
      this, [this] { _command([](GTetris& g) { g.rotate_piece(Direction::RIGHT); }); });
  _right_move_button->pressed.connect(
      this, [this] { _command([](GTetris& g) { g.move_piece(Direction::RIGHT); }); });

  _swipe_controller->move_requested.connect(
      this, [this](Direction d) { _command([d](GTetris& g) { g.move_piece(d); }); });
  // The swipe's rotate request carries no direction; it turns the piece right, like the right
  // rotate button.
  _swipe_controller->rotate_requested.connect(
      this, [this] { _command([](GTetris& g) { g.rotate_piece(Direction::RIGHT); }); });
  _swipe_controller->advance_requested.connect(
      this, [this] { _command([](GTetris& g) { g.advance_piece(); }); });
  _swipe_controller->drop_requested.connect(
      this, [this] { _command([](GTetris& g) { g.drop_piece(); }); });

  // No save, or one of another type, ends up as a null snapshot, the same value _on_restarting
  // uses to withdraw the offer.
  if (SaveGameManager* saves = SaveGameManager::instance())
    _tetris_config_overlay->set_snapshot(
        std::dynamic_pointer_cast<TetrisSnapshot>(saves->load(*game_info, _serializer)));
}

// The setting can outlive the page, so the connection is cut here, and only while its manager
// exists. Clearing both fields makes a second call harmless.
void GTetrisPage::_exit_tree() {
  if (_button_mode && _button_mode_connection && AppSettingsManager::instance())
    _button_mode->updated.disconnect(_button_mode_connection);
  _button_mode = nullptr;
  _button_mode_connection = 0;
  GamePage::_exit_tree();
}

// Shows exactly one of the two control sets. The reset drops a drag that was under way when the
// mode changed.
void GTetrisPage::set_button_mode(bool on) {
  _button_controls->set_visible(on);
  _swipe_controller->set_visible(!on);
  _swipe_controller->reset();
}

bool GTetrisPage::is_button_mode() const {
  // Visibility is the only record of the mode, so hiding the buttons for another reason would also
  // change this answer.
  return _button_controls && _button_controls->is_visible();
}

void GTetrisPage::_unhandled_input(engine::InputEvent& event) {
  // Play input pauses with the game; the page itself runs while paused.
  if (!_game || !_game->can_process()) return;
  // Releases and other kinds of events are left for other handlers.
  const auto* key = event.as<engine::InputEventKey>();
  if (!key || !key->is_pressed()) return;
  const bool shift = key->modifiers.shift;
  if (key->is_key("Left")) {
    _command([shift](GTetris& g) {
      shift ? g.rotate_piece(Direction::LEFT) : g.move_piece(Direction::LEFT);
    });
  } else if (key->is_key("Right")) {
    _command([shift](GTetris& g) {
      shift ? g.rotate_piece(Direction::RIGHT) : g.move_piece(Direction::RIGHT);
    });
  } else if (key->is_key("Down")) {
    // The cast gives both branches of the conditional the type void, which it needs because
    // advance_piece returns a value.
    _command([shift](GTetris& g) { shift ? g.drop_piece() : void(g.advance_piece()); });
  } else {
    return;
  }
  // Also marks an arrow key that _command dropped because the game was not started.
  event.set_handled();
}

// The state is checked before the ticket is spent, so a press outside a started game costs
// nothing. If the ticket cannot be spent, nothing is undone.
void GTetrisPage::undo() {
  if (!_game || _game->state() != State::STARTED) return;
  if (spend_ticket(0.1)) _game->undo();
}

// Child 0 is the caption and stays. Removing child 1 moves the next preview into its place, so the
// loop keeps taking the same index until the caption is alone.
void GTetrisPage::_refresh_queue() {
  while (_queue->get_child_count() > 1) _queue->remove_child(_queue->get_child(1));
  for (int type : _board->queue()) _add_preview(type);
}

// Expects the board's queue to have advanced already. With previews A, B, C and a queue of B, C,
// D, it removes A and appends D, the queue's last piece.
void GTetrisPage::_advance_queue() {
  if (_queue->get_child_count() > 1) _queue->remove_child(_queue->get_child(1));
  if (!_board->queue().empty()) _add_preview(_board->queue().back());
}

// Must add at the end, as the order of the children is the order of the pieces.
void GTetrisPage::_add_preview(int type) {
  auto* preview = _queue->add_new_child<TetrisPieceDisplay>(type, "Preview");
  preview->set_custom_minimum_size({0, kPreviewHeight});
  preview->color = _board->type_color(type);
}

void GTetrisPage::_save(const engine::Ref<TetrisSnapshot>& snapshot) {
  if (SaveGameManager* saves = SaveGameManager::instance())
    saves->save(*game_info, _serializer, engine::Variant(snapshot));
}

void GTetrisPage::_delete_save() {
  if (SaveGameManager* saves = SaveGameManager::instance()) saves->delete_save(*game_info);
}

// Fills both labels on entering STARTED, since a loaded game can begin with a score above 0 and no
// score_updated has to come first. Leaving play for any other state drops a held drag.
void GTetrisPage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (to == State::STARTED) {
    _score_label->set_text(std::to_string(_game->score()));
    _highscore_label->set_text(std::to_string(_game->highscore()));
  }
  if (to != State::STARTED) _swipe_controller->reset();
}

// The save is deleted before the first wait, so it is gone even if the base page's part takes
// several frames or is cancelled.
engine::Task<> GTetrisPage::_on_stopping(Dictionary data) {
  _delete_save();
  _undo_button->set_disabled(true);
  co_await GamePage::_on_stopping(std::move(data));
}

// As in stopping, everything of the old game is cleared before control passes to the base page.
engine::Task<> GTetrisPage::_on_restarting(Dictionary data) {
  _delete_save();
  // Load is offered again only when the page is opened anew.
  _tetris_config_overlay->set_snapshot(nullptr);
  _undo_button->set_disabled(true);
  co_await GamePage::_on_restarting(std::move(data));
}

void GTetrisPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  // Comes before the previews below, which read their colours from the game's board.
  if (_game) _game->apply_palette(palette);
  _arrows->set_self_modulate(palette->text_color);
  for (engine::Label* l : _captions)
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
  _score_label->add_theme_color_override("font_color", palette->color_2);
  _highscore_label->add_theme_color_override("font_color", palette->text_color);
  for (engine::Button* b : {_left_move_button, _left_rotate_button, _advance_button, _drop_button,
                            _right_rotate_button, _right_move_button})
    for (const char* name : {"icon_normal_color", "icon_hover_color", "icon_pressed_color",
                             "icon_hover_pressed_color", "icon_focus_color"})
      b->add_theme_color_override(name, palette->text_color);
  // Starts at 1 to skip the caption, which was coloured with _captions. Each preview holds a copy
  // of its colour, so those already queued must be updated one by one.
  for (int i = 1; i < _queue->get_child_count(); ++i)
    if (auto* p = dynamic_cast<TetrisPieceDisplay*>(_queue->get_child(i))) {
      p->color = _board->type_color(p->type);
      p->queue_redraw();
    }
}

}  // namespace app

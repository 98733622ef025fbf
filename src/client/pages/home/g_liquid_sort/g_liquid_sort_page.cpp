/*
 * Lays out the counters, board and undo button, and connects the game's signals to them. Moves and
 * best go straight to their labels, while each finished move hands a snapshot to _save, which
 * writes it through _serializer. On the next _ready the same serializer reads it back and the
 * configuration panel offers it under Load. Stopping or restarting deletes the saved game before
 * the base class continues.
 */
#include "client/pages/home/g_liquid_sort/g_liquid_sort_page.h"

#include "global/gui/gui_style.h"
#include "global/services/game_info_manager.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"
#include "global/services/save_game_manager.h"

namespace app {

using engine::Dictionary;
using engine::LayoutPreset;
using State = Game::State;

namespace {

constexpr float kSide = 24;
constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
// 120 + 56 + 8 = 184 from the top of the page.
constexpr float kBoardTop = kInfoTop + kInfoHeight + 8;
constexpr float kUndoWidth = 300;
constexpr float kUndoHeight = 96;
constexpr float kUndoBottom = 48;
// 48 + 96 + 16 = 160, which keeps the board clear of the undo button and its margin.
constexpr float kBoardBottom = kUndoBottom + kUndoHeight + 16;

}  // namespace

std::string GLiquidSortPage::best_text(int64_t best) {
  // Counts at or above the unset value all read as no best, so a fresh record never shows as a
  // huge number.
  return best >= GLiquidSort::_BEST_UNSET ? "-" : std::to_string(best);
}

GLiquidSortPage::GLiquidSortPage() : GamePage("GLiquidSortPage", PATH) {
  game_info = GamePage::find_game_info(GAME_NAME);

  _game = _add_game<GLiquidSort>();

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _moves_caption =
      _add_info_label(_info_bar, "MovesCaption", ":LS_MOVES", gui_style::CAPTION_FONT_SIZE);
  _moves_label = _add_info_label(_info_bar, "MovesLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _best_caption =
      _add_info_label(_info_bar, "BestCaption", ":LS_BEST", gui_style::CAPTION_FONT_SIZE);
  _best_label = _add_info_label(_info_bar, "BestLabel", "-", gui_style::TITLE_FONT_SIZE);

  // The board is the game's content: pausable like the game (the board says so itself).
  _board = add_new_child<LiquidBoard>();
  _board->set_anchors_and_offsets_preset(LayoutPreset::kFullRect);
  // The preset fills the page, then the offsets cut it down: 184 from the top and, being negative,
  // 160 up from the bottom edge.
  _board->set_offset(engine::kSideTop, kBoardTop);
  _board->set_offset(engine::kSideBottom, -kBoardBottom);
  _game->_board = _board;
  // The board gets a pointer to the manager's stream, not a copy, so the stream has to outlive the
  // board's use of it.
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _undo_button = add_new_child<engine::Button>("UndoButton", ":UNDO");
  _undo_button->set_anchors_and_offsets_preset(LayoutPreset::kCenterBottom);
  // Measured from the middle of the bottom edge: 150 to either side, and from 144 to 48 above it.
  _undo_button->set_offset(engine::kSideLeft, -kUndoWidth / 2);
  _undo_button->set_offset(engine::kSideRight, kUndoWidth / 2);
  _undo_button->set_offset(engine::kSideTop, -kUndoBottom - kUndoHeight);
  _undo_button->set_offset(engine::kSideBottom, -kUndoBottom);
  _undo_button->add_theme_font_size_override("font_size", gui_style::TITLE_FONT_SIZE);
  // Play input: it pauses with the game.
  _undo_button->set_process_mode(engine::ProcessMode::kPausable);

  // The counters change with every pour: drawn after the board and the button, so the picture
  // the drawer keeps of what stands still reaches over the tubes.
  move_child(_info_bar, get_child_count() - 1);

  // Added after the info bar was moved to the end, so both panels follow it in child order.
  _liquid_config_overlay = add_new_child<LiquidConfigOverlay>();
  _config_overlay = _liquid_config_overlay;
  _liquid_endgame_overlay = add_new_child<LiquidEndGameOverlay>();
  _endgame_overlay = _liquid_endgame_overlay;
}

GLiquidSortPage::~GLiquidSortPage() {
  // Tasks still under way refer to this page and must end before its members go.
  cancel_tasks();
}

void GLiquidSortPage::_ready() {
  GamePage::_ready();
  // Without a complete setup nothing is connected and no saved game is loaded.
  if (!is_set_up()) return;
  _game->moves_updated.connect(
      this, [this](int moves) { _moves_label->set_text(std::to_string(moves)); });
  _game->best_updated.connect(this,
                              [this](int64_t best) { _best_label->set_text(best_text(best)); });
  _game->moved.connect(this, [this](engine::Ref<LiquidSnapshot> s) { _save(s); });
  // Free, and inert while the board allows none (nothing done yet, or a pour under way).
  _undo_button->pressed.connect(this, [this] {
    if (_game->state() == State::STARTED) _game->undo();
  });
  // Stays null when there is no save manager or when the loaded object is not a LiquidSnapshot;
  // the panel then keeps Load disabled.
  engine::Ref<LiquidSnapshot> saved;
  if (SaveGameManager* saves = SaveGameManager::instance())
    saved = std::dynamic_pointer_cast<LiquidSnapshot>(saves->load(*game_info, _serializer));
  _liquid_config_overlay->set_snapshot(saved);
}

void GLiquidSortPage::_save(const engine::Ref<LiquidSnapshot>& snapshot) {
  // A pour that ends after the win (or after a restart took the game away) writes nothing.
  if (!snapshot || _game->state() != State::STARTED) return;
  if (SaveGameManager* saves = SaveGameManager::instance())
    saves->save(*game_info, _serializer, engine::Variant(snapshot));
}

void GLiquidSortPage::_delete_save() {
  if (SaveGameManager* saves = SaveGameManager::instance()) saves->delete_save(*game_info);
}

engine::Task<> GLiquidSortPage::_on_stopping(Dictionary data) {
  // Deleted before the base's part is awaited, so the save is gone however long that part takes.
  _delete_save();
  co_await GamePage::_on_stopping(std::move(data));
}

engine::Task<> GLiquidSortPage::_on_restarting(Dictionary data) {
  _delete_save();
  // The panel holds its own reference to the snapshot, so deleting the save alone would leave Load
  // offering the old game.
  _liquid_config_overlay->set_snapshot(nullptr);
  co_await GamePage::_on_restarting(std::move(data));
}

void GLiquidSortPage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  // The game gets the palette only once it is known not to be null.
  _game->apply_palette(palette);
  for (engine::Label* l : {_moves_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  // Captions take a shade derived from the text colour of the numbers, so both follow a palette
  // change together.
  for (engine::Label* caption : {_moves_caption, _best_caption})
    caption->add_theme_color_override("font_color",
                                      Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

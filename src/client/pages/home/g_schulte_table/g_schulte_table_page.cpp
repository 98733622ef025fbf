/*
 * Builds the counters, the board and both panels in the constructor, connects the game's signals
 * to the labels in _ready, and sizes the grid just before a game starts. The start data carries
 * the "size" chosen on the config panel; _on_starting fits the board to it and then passes the
 * data to the base. During play the score and time labels follow signals, while the best is read
 * from the game when it enters STARTED.
 */
#include "client/pages/home/g_schulte_table/g_schulte_table_page.h"

#include <algorithm>
#include <cmath>

#include "client/components/whole_number_text.h"
#include "engine/core/scene_tree.h"
#include "engine/scene2d/viewport.h"
#include "engine/util/time_text.h"
#include "global/gui/gui_style.h"
#include "global/services/palettes/palette.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using State = Game::State;

namespace {

constexpr float kInfoTop = 120;
constexpr float kInfoHeight = 56;
constexpr float kSide = 24;
constexpr float kBottom = 48;

}  // namespace

GSchulteTablePage::GSchulteTablePage() : GamePage("GSchulteTablePage", PATH) {
  game_info = find_game_info(GAME_NAME);

  _game = _add_game<GSchulteTable>();

  _info_bar = _add_info_bar(kInfoTop, kInfoHeight, kSide);
  _score_caption =
      _add_info_label(_info_bar, "ScoreCaption", ":SCORE", gui_style::CAPTION_FONT_SIZE);
  _score_label = _add_info_label(_info_bar, "ScoreLabel", "0", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _time_label = _add_info_label(_info_bar, "TimeLabel", "00:00.000", gui_style::TITLE_FONT_SIZE);
  _add_info_spacer(_info_bar);
  _best_caption =
      _add_info_label(_info_bar, "BestCaption", ":SCHULTE_BEST", gui_style::CAPTION_FONT_SIZE);
  _best_label = _add_info_label(_info_bar, "BestLabel", "0", gui_style::TEXT_FONT_SIZE);

  // The board is the game's content: pausable like the game, and its clock with it.
  _board = add_new_child<SchulteBoard>();
  _board->set_process_mode(engine::ProcessMode::kPausable);
  _game->board = _board;
  // The stream is looked up by the game's name; without a manager the board keeps whatever source
  // it already has.
  if (RandomManager* random = RandomManager::instance())
    _board->set_random(&random->stream(GAME_NAME));

  _schulte_config_overlay = add_new_child<SchulteTableConfigOverlay>();
  _config_overlay = _schulte_config_overlay;
  _schulte_endgame_overlay = add_new_child<ScoreEndGameOverlay>("SchulteTableEndGameOverlay");
  _endgame_overlay = _schulte_endgame_overlay;
}

GSchulteTablePage::~GSchulteTablePage() {
  // Cancelled here, while this class's members still exist, because a suspended _on_starting holds
  // a pointer to the page.
  cancel_tasks();
}

void GSchulteTablePage::_ready() {
  GamePage::_ready();
  if (!is_set_up()) return;
  _game->score_updated.connect(this,
                               [this](double s) { _score_label->set_text(whole_number_text(s)); });
  _game->time_updated.connect(
      this, [this](double t) { _time_label->set_text(engine::format_time_mm_ss_sss(t)); });
}

// Takes the largest whole-pixel cell that fits both width and height. With size 5, no spacing and
// a 720 by 1280 screen, the top is 200, the width allows 134.4 and the height 206.4, so the cell
// is 134 and the grid 670 wide, placed at x 25 and y 381.
void GSchulteTablePage::_fit_board(int size) {
  const engine::Viewport* vp = engine::Viewport::of(get_tree());
  const engine::Vector2 screen = vp ? vp->get_visible_rect().size : engine::Vector2{720, 1280};
  const float top = kInfoTop + kInfoHeight + 24;
  const float gaps = float((size - 1) * _board->spacing);
  const float by_width = (screen.x - 2 * kSide - gaps) / float(size);
  const float by_height = (screen.y - top - kBottom - gaps) / float(size);
  _board->cell_size = std::floor(std::min(by_width, by_height));
  const float total = _board->cell_size * float(size) + gaps;
  _board->set_position({std::floor((screen.x - total) / 2),
                        top + std::max(0.0f, std::floor((screen.y - top - kBottom - total) / 2))});
}

engine::Task<> GSchulteTablePage::_on_starting(Dictionary data) {
  // A missing size counts as 5. The clamp keeps the divisor in _fit_board within the rules' range,
  // and the cells are sized before the base's start step runs.
  _fit_board(int(
      std::clamp<int64_t>(data.get("size", 5).as_int(5), schulte::MIN_SIZE, schulte::MAX_SIZE)));
  co_await GamePage::_on_starting(data);
}

void GSchulteTablePage::_on_game_state_changed(State from, State to) {
  GamePage::_on_game_state_changed(from, to);
  if (to != State::STARTED) return;
  // Read straight from the game, so both labels are right at the start even if no signal has come
  // yet.
  _score_label->set_text(whole_number_text(_game->get_score()));
  _best_label->set_text(whole_number_text(_game->highscore));
}

void GSchulteTablePage::apply_palette(const engine::Ref<Palette>& palette) {
  GamePage::apply_palette(palette);
  if (!palette) return;
  for (engine::Label* l : {_score_label, _time_label, _best_label})
    l->add_theme_color_override("font_color", palette->text_color);
  for (engine::Label* l : {_score_caption, _best_caption})
    l->add_theme_color_override("font_color",
                                Palette::modulate_against(palette->text_color, 0.35f));
}

}  // namespace app

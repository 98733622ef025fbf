#include "game/g_dots_and_boxes/g_dots_and_boxes.h"

#include "engine/core/log.h"
#include "global/services/random_manager.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GDotsAndBoxes::GDotsAndBoxes() : _own_random(RandomManager::system_seed()) {
  set_name("GDotsAndBoxes");
}

GDotsAndBoxes::~GDotsAndBoxes() {
  _ssm.reset();
  cancel_tasks();
}

void GDotsAndBoxes::_ready() {
  Game::_ready();
  DnbBoard* board = _board.get();
  if (!board) {
    engine::log_error("GDotsAndBoxes is not set up.");
    return;
  }
  // The board's turn change ends a bot turn; the machine takes it only in the bot's seat.
  board->player_switched.connect(this, [this](int) {
    if (_ssm) _ssm->handle(AiTurnCompleteEvent{});
  });
  board->line_selected.connect(this, [this](DnbLine* line) { select(DnbBoard::index_of(line)); });
  board->cell_player_changed.connect(
      this, [this](DnbCell*) { score_updated.emit(score_p1(), score_p2()); });
}

int GDotsAndBoxes::score_p1() const {
  DnbBoard* board = _board.get();
  return board ? board->score_p1() : 0;
}

int GDotsAndBoxes::score_p2() const {
  DnbBoard* board = _board.get();
  return board ? board->score_p2() : 0;
}

void GDotsAndBoxes::set_board_position(float y) {
  _board_centre_y = y;
  _place_board();
}

void GDotsAndBoxes::_place_board() {
  DnbBoard* b = _board.get();
  if (!b || !_board_centre_y) return;
  // y is on screen; the board sits in its parent's frame.
  const float parent_y = b->get_global_position().y - b->get_position().y;
  b->set_position({b->get_position().x, *_board_centre_y - b->get_size().y / 2 - parent_y});
}

Dictionary GDotsAndBoxes::_get_reward(const Dictionary& data) {
  return _duo_reward(data, _bot ? _bot->difficulty : Difficulty::EASY);
}

Dictionary GDotsAndBoxes::_round_result() const {
  const DnbBoard* board = _board.get();
  const int winner = board ? board->rules().winner() : Player::P2;
  // Won exactly when the person's seat wins, also when the bot drew the last line.
  Dictionary data = _result(winner, false);
  data["score_p1"] = int64_t(score_p1());
  data["score_p2"] = int64_t(score_p2());
  return data;
}

Task<> GDotsAndBoxes::_reset_board_async(Dictionary data) {
  DnbBoard* board = _board.get();
  if (!board) co_return;
  const int64_t rows = data.get("row_count", int64_t(DEFAULT_ROWS)).as_int(DEFAULT_ROWS);
  co_await board->reset_async(int(rows));
  _place_board();
  score_updated.emit(0, 0);
}

void GDotsAndBoxes::_make_bot(int seat, engine::Ref<Difficulty> difficulty) {
  _bot = std::make_unique<DnbBot>(_board.get(), seat, std::move(difficulty), _random);
}

Task<std::optional<Dictionary>> GDotsAndBoxes::_play_move_async(int index) {
  DnbBoard* board = _board.get();
  if (!board) co_return std::nullopt;
  co_await board->play_async(board->line_of(index));
  if (board->can_play()) co_return std::nullopt;
  co_return _round_result();
}

Task<> GDotsAndBoxes::_take_back_async(int index) {
  if (DnbBoard* board = _board.get()) co_await board->revert_async(board->line_of(index));
}

int GDotsAndBoxes::_board_player() const {
  DnbBoard* board = _board.get();
  return board ? board->current_player() : Player::NONE;
}

Task<> GDotsAndBoxes::_bot_turn_async() {
  if (!_bot) co_return;
  // The line that passes the turn moves the machine to the person's seat on the way.
  const std::vector<DnbLine*> lines = co_await _bot->play_async();
  DnbBoard* board = _board.get();
  if (!board) co_return;
  if (!board->can_play()) {
    _end_round(_round_result());
    co_return;
  }
  for (DnbLine* line : lines) _push(DnbBoard::index_of(line));
  _ssm->handle(AiTurnCompleteEvent{});
}

Task<> GDotsAndBoxes::_begin_against_bot_async() {
  if (bot_player() == Player::P2) {
    player_switched.emit(Player::P1);
    co_return;
  }
  // The bot's opening line, drawn while the game is starting, is never pushed: it cannot be
  // taken back. Its turn change moves the machine to P2.
  if (_bot) co_await _bot->play_async();
  player_switched.emit(Player::P2);
}

Task<> GDotsAndBoxes::_undo_against_bot_async() {
  // Back to before the person's last line: the bot's lines after it go with it.
  const int seat = _board_player();
  while (!_play_stack.empty()) {
    const int line = _play_stack.back();
    _play_stack.pop_back();
    DnbBoard* board = _board.get();
    const int by = board ? board->rules().line_player(line) : seat;
    co_await _take_back_async(line);
    if (by == seat) break;
  }
  _ssm->handle(AnimCompleteEvent{_board_player()});
}

}  // namespace app

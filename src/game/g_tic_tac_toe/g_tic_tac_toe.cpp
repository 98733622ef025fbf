/*
 * Connects the board, the bot and the winner's line to the shared turn flow. A move by either side
 * is awaited on the board, then the board is asked for a result: a finished round becomes a
 * Dictionary that later reaches _do_stop_async, otherwise play goes on. The board and the line are
 * weak references, so the methods look them up and do nothing useful without them.
 */
#include "game/g_tic_tac_toe/g_tic_tac_toe.h"

#include "engine/core/log.h"
#include "game/g_tic_tac_toe/t3_player_utils.h"

namespace app {

using engine::Dictionary;
using engine::Task;

GTicTacToe::GTicTacToe() {
  set_name("GTicTacToe");
}

// Once _ssm is null the `played` handler does nothing. Tasks are cancelled here, while _bot still
// exists, because a suspended bot turn works through it.
GTicTacToe::~GTicTacToe() {
  _ssm.reset();
  cancel_tasks();
}

void GTicTacToe::_ready() {
  Game::_ready();
  T3Board* board = _board.get();
  if (!board) {
    engine::log_error("GTicTacToe is not set up.");
    return;
  }
  board->cell_selected.connect(this, [this](Cell cell) { select(cell); });
  // Every animated play and take-back; the turn machine takes it only in the bot's seat.
  board->played.connect(this, [this] {
    if (_ssm) _ssm->handle(AiTurnCompleteEvent{});
  });
  if (WinnerLine* line = _winner_line.get()) line->hide();
}

Dictionary GTicTacToe::_get_reward(const Dictionary& data) {
  const bool won = data.get("won", false).as_bool(false);
  return Dictionary{{"coin", won ? 1 : 0}, {"tcg", 0}};
}

Dictionary GTicTacToe::_round_result(const T3Rules::Result& result, bool by_bot) const {
  Dictionary data = _result(result.winner, by_bot);
  engine::Array cells;
  // Stored as x = column, y = row, so the top right cell (row 0, column 2) becomes (2, 0);
  // _do_stop_async swaps them back for get_cell().
  for (const Cell& c : result.winning_cells) cells.push_back(engine::Vector2i(c.col, c.row));
  data["winning_cells"] = cells;
  return data;
}

Task<> GTicTacToe::_reset_board_async(Dictionary) {
  if (T3Board* board = _board.get()) board->reset();
  if (WinnerLine* line = _winner_line.get()) line->hide();
  co_return;
}

void GTicTacToe::_make_bot(int seat, engine::Ref<Difficulty> difficulty) {
  _bot = std::make_unique<T3Bot>(_board.get(), seat, std::move(difficulty), _random);
}

// An empty result means the round goes on, or that there is no board.
Task<std::optional<Dictionary>> GTicTacToe::_play_move_async(Cell cell) {
  T3Board* board = _board.get();
  if (!board) co_return std::nullopt;
  co_await board->play_async(cell);
  std::optional<T3Rules::Result> result = board->get_result();
  if (!result) co_return std::nullopt;
  co_return _round_result(*result, false);
}

Task<> GTicTacToe::_take_back_async(Cell cell) {
  if (T3Board* board = _board.get()) co_await board->revert_async(cell);
}

int GTicTacToe::_board_player() const {
  T3Board* board = _board.get();
  return board ? board->current_player() : Player::NONE;
}

Task<> GTicTacToe::_bot_turn_async() {
  if (!_bot) co_return;
  // The bot's own mark moves the machine to the person's seat (through `played`) before the
  // turn returns here.
  const Cell cell = co_await _bot->play_async();
  T3Board* board = _board.get();
  // The board is fetched again after the wait, as it may have gone meanwhile; a negative row means
  // no move was made.
  if (!board || cell.row < 0) co_return;
  if (std::optional<T3Rules::Result> result = board->get_result()) {
    _end_round(_round_result(*result, true));
    // Leaving here keeps a finished round from pushing the move or passing the turn.
    co_return;
  }
  _push(cell);
  _ssm->handle(AiTurnCompleteEvent{});  // refused in the person's seat
}

Task<> GTicTacToe::_begin_against_bot_async() {
  player_switched.emit(Player::P1);
  // The bot's first mark comes after the round has started.
  if (bot_player() == Player::P1) _ssm->enter_async(Turn::P1).detach();
  co_return;
}

Task<> GTicTacToe::_do_stop_async(Dictionary data) {
  WinnerLine* line = _winner_line.get();
  T3Board* board = _board.get();
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  const engine::Array cells = data.get("winning_cells").as_array();
  // A draw has no winner and so no line; two cells are the least that give the line its ends.
  if (!line || !board || winner == Player::NONE || cells.size() < 2) co_return;
  const engine::Vector2i first = cells.front().as_vector2i();
  const engine::Vector2i last = cells.back().as_vector2i();
  T3Cell* a_cell = board->get_cell(first.y, first.x);
  T3Cell* b_cell = board->get_cell(last.y, last.x);
  if (!a_cell || !b_cell) co_return;
  line->line_material()->set_shader_parameter(
      "albedo", engine::ShaderParam(T3PlayerUtils::get_modulate(winner)));
  co_await line->draw_async(a_cell->get_global_rect().get_center(),
                            b_cell->get_global_rect().get_center(), line_extension, line_anim_time);
}

}  // namespace app

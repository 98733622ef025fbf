/*
 * Ties the shared two-player flow of DuoGame to a Gomoku board, an optional bot and the winner
 * line. A press on a cell goes to select; the overridden hooks play stones or take them back on
 * the board and turn an outcome into the Dictionary from which _do_stop_async later draws the
 * line. Board and line are weak pointers tested where they are used, so a missing one skips its
 * step.
 */
#include "game/g_gomoku/g_gomoku.h"

#include "engine/core/log.h"
#include "global/services/palettes/palette.h"

namespace app {

using engine::Dictionary;
using engine::Task;

namespace {

// A Vector2i holds the column in x and the row in y: row 3, column 7 becomes (7, 3), and readers
// must swap back when they call get_cell(row, col). No cell gives an empty Variant.
engine::Variant cell_value(const std::optional<Cell>& cell) {
  if (!cell) return {};
  return engine::Vector2i(cell->col, cell->row);
}

}  // namespace

GGomoku::GGomoku() {
  set_name("GGomoku");
}

GGomoku::~GGomoku() {
  // The state machine goes first, while _bot and the other members still exist; tasks still
  // suspended in this object's methods are then cancelled before those members are destroyed.
  _ssm.reset();
  cancel_tasks();
}

void GGomoku::_ready() {
  Game::_ready();
  GomokuBoard* board = _board.get();
  if (!board) {
    engine::log_error("GGomoku is not set up.");
    return;
  }
  board->cell_pressed.connect(this, [this](Cell cell) { select(cell); });
  if (WinnerLine* line = _winner_line.get()) line->hide();
}

void GGomoku::set_board_position(float y) {
  if (GomokuBoard* b = _board.get()) b->set_position({b->get_position().x, y});
}

void GGomoku::apply_palette(const engine::Ref<Palette>& palette) {
  if (!palette) return;
  if (WinnerLine* line = _winner_line.get())
    line->line_material()->set_shader_parameter("albedo", engine::ShaderParam(palette->color_3));
}

Dictionary GGomoku::_get_reward(const Dictionary& data) {
  // A round between two people has no bot, so it counts as EASY here and in _round_result.
  return _duo_reward(data, _bot ? _bot->difficulty : Difficulty::EASY);
}

Dictionary GGomoku::_round_result(const GomokuRules::Outcome& outcome, bool by_bot) const {
  Dictionary data = _result(outcome.winner, by_bot);
  data["difficulty"] = engine::Variant(_bot ? _bot->difficulty : Difficulty::EASY);
  data["head"] = cell_value(outcome.head);
  data["tail"] = cell_value(outcome.tail);
  return data;
}

Task<> GGomoku::_reset_board_async(Dictionary) {
  if (WinnerLine* line = _winner_line.get()) line->hide();
  if (GomokuBoard* board = _board.get()) co_await board->reset_async();
}

void GGomoku::_make_bot(int seat, engine::Ref<Difficulty> difficulty) {
  _bot = std::make_unique<GomokuBot>(_board.get(), seat, std::move(difficulty), _random);
}

Task<std::optional<Dictionary>> GGomoku::_play_move_async(Cell cell) {
  GomokuBoard* board = _board.get();
  if (!board) co_return std::nullopt;
  std::optional<GomokuRules::Outcome> outcome = co_await board->play_async(cell);
  // None covers both a refused cell and a round that goes on.
  if (!outcome) co_return std::nullopt;
  co_return _round_result(*outcome, false);
}

Task<> GGomoku::_take_back_async(Cell cell) {
  if (GomokuBoard* board = _board.get()) co_await board->revert_async(cell);
}

int GGomoku::_board_player() const {
  GomokuBoard* board = _board.get();
  return board ? board->current_player() : Player::NONE;
}

Task<> GGomoku::_bot_turn_async() {
  if (!_bot) co_return;
  auto [cell, outcome] = co_await _bot->play_async();
  // A stone that ends the round goes straight to _end_round and is not pushed; otherwise the cell
  // is pushed before the turn's completion event is handled.
  if (outcome) {
    _end_round(_round_result(*outcome, true));
    co_return;
  }
  _push(cell);
  _ssm->handle(AiTurnCompleteEvent{});
}

Task<> GGomoku::_begin_against_bot_async() {
  // With the bot on P2 a person opens, so announcing P1 is enough.
  if (bot_player() == Player::P2) {
    player_switched.emit(Player::P1);
    co_return;
  }
  // The bot's first stone is played (and pushed) while the game is still starting.
  co_await _ssm->enter_async(Turn::P1);
}

Task<> GGomoku::_do_stop_async(Dictionary data) {
  WinnerLine* line = _winner_line.get();
  GomokuBoard* board = _board.get();
  const int winner = int(data.get("winner", int64_t(Player::NONE)).as_int(Player::NONE));
  // A draw, or data without a winner, stops here, before head and tail are read.
  if (!line || !board || winner == Player::NONE) co_return;
  const engine::Vector2i head = data.get("head").as_vector2i();
  const engine::Vector2i tail = data.get("tail").as_vector2i();
  GomokuCell* head_cell = board->get_cell(head.y, head.x);
  GomokuCell* tail_cell = board->get_cell(tail.y, tail.x);
  if (!head_cell || !tail_cell) co_return;
  co_await line->draw_async(head_cell->get_global_rect().position + line_offset,
                            tail_cell->get_global_rect().position + line_offset, line_extension,
                            line_anim_time);
}

Task<> GGomoku::_do_restart_async(Dictionary data) {
  co_await DuoGame<Cell>::_do_restart_async(std::move(data));
  if (WinnerLine* line = _winner_line.get()) line->hide();
}

}  // namespace app
